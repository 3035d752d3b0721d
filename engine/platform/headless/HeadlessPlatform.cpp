#include "engine/platform/headless/HeadlessPlatform.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace eng {

void HeadlessPlatform::Poll(InputEvents& events) {
    if (_script.empty()) {
        // Once the script has run out, the caller's old events are wiped rather than repeated.
        events = {};
        return;
    }
    events = std::move(_script.front());
    _script.pop_front();
}

InputEvents& HeadlessPlatform::Frame(int offset) {
    offset = std::max(offset, 0);
    while (static_cast<int>(_script.size()) <= offset) _script.emplace_back();
    return _script[offset];
}

void HeadlessPlatform::PressKey(KeyCode key, int offset) {
    Frame(offset).keysPressed.push_back(key);
    // The release comes one frame later, so the key counts as held for one frame.
    Frame(offset + 1).keysReleased.push_back(key);
}

void HeadlessPlatform::PointerDown(glm::vec2 position, int offset) {
    PointerMove(position, offset);
    Frame(offset).pointerPressed = true;
}

void HeadlessPlatform::PointerMove(glm::vec2 position, int offset) {
    auto& f = Frame(offset);
    f.hasPointerPosition = true;
    f.pointerPosition = position;
}

void HeadlessPlatform::PointerUp(glm::vec2 position, int offset) {
    PointerMove(position, offset);
    Frame(offset).pointerReleased = true;
}

void HeadlessPlatform::Drag(glm::vec2 from, glm::vec2 to, int frames, int offset) {
    frames = std::max(frames, 1);
    PointerDown(from, offset);
    for (int i = 1; i <= frames; ++i) PointerMove(from + (to - from) * (static_cast<float>(i) / frames), offset + i);
    PointerUp(to, offset + frames + 1);
}

bool HeadlessPlatform::OpenURL(const std::string& url) {
    ENG_LOG_INFO("open url: {}", url);
    _openedUrls.push_back(url);
    return true;
}

} // namespace eng
