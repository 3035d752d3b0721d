/*
 * Sets up a sprite as one whole picture or as atlas frames, and picks the frame for a time.
 */
#include "engine/data/Sprite.h"

#include <cmath>

namespace eng {

Sprite::Sprite(std::string name, std::string path, glm::ivec2 size, bool missing)
    : Asset(kKind, std::move(name), std::move(path)), _size(size), _missing(missing) {
    _animation.frames.push_back({0, 0, size.x, size.y});
    _animation.pivot = glm::vec2(size) * 0.5f;
}

Sprite::Sprite(std::string name, std::string path, Animation animation)
    : Asset(kKind, std::move(name), std::move(path)), _missing(false), _animation(std::move(animation)) {
    // Keeps front() valid here and for users of frames(); the size is then zero.
    if (_animation.frames.empty()) _animation.frames.push_back({});
    _size = {_animation.frames.front().w, _animation.frames.front().h};
}

int Sprite::FrameAt(double seconds) const {
    const int count = static_cast<int>(_animation.frames.size());
    if (count <= 1 || !(seconds > 0.0) || !(_animation.fps > 0.0f)) return 0;
    // At 8 fps, 0.6 seconds is step 4; of four frames a loop shows 0, a single run stays on 3.
    // Staying in double keeps long times from overflowing int.
    const double steps = std::floor(seconds * static_cast<double>(_animation.fps));
    if (!_animation.loop) return steps >= count - 1 ? count - 1 : static_cast<int>(steps);
    return static_cast<int>(std::fmod(steps, static_cast<double>(count)));
}

} // namespace eng
