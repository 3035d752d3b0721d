#pragma once

#include <deque>
#include <string>
#include <vector>

#include "engine/platform/Platform.h"

namespace eng {

// No window, no device: input comes from a script of frames, so tests and tools run exactly.
// Frame(0) is what the next poll reports, Frame(1) the one after, and so on.
class HeadlessPlatform : public Platform {
public:
    explicit HeadlessPlatform(glm::ivec2 screenSize = {1080, 1920}) : _screen(screenSize) {}

    void Poll(InputEvents& events) override;
    glm::ivec2 ScreenSize() const override { return _screen; }
    void SetScreenSize(glm::ivec2 size) { _screen = size; }

    InputEvents& Frame(int offset = 0);
    void PressKey(KeyCode key, int offset = 0);
    void PointerDown(glm::vec2 position, int offset = 0);
    void PointerMove(glm::vec2 position, int offset = 0);
    void PointerUp(glm::vec2 position, int offset = 0);
    // Press at `from`, travel to `to` over `frames` frames, release on the frame after.
    void Drag(glm::vec2 from, glm::vec2 to, int frames = 3, int offset = 0);
    int PendingFrames() const { return static_cast<int>(_script.size()); }

    // Logs and remembers the address instead of opening it.
    bool OpenURL(const std::string& url) override;
    const std::vector<std::string>& openedUrls() const { return _openedUrls; }
    // A desktop by default; tests play a phone.
    bool CanQuit() const override { return _canQuit; }
    void SetCanQuit(bool canQuit) { _canQuit = canQuit; }

private:
    glm::ivec2 _screen;
    std::deque<InputEvents> _script;
    std::vector<std::string> _openedUrls;
    bool _canQuit = true;
};

} // namespace eng
