#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/data/Asset.h"

namespace eng {

// A sprite's place in its picture, in pixels from the picture's top left.
struct SpriteFrame {
    int x = 0, y = 0, w = 0, h = 0;
    bool operator==(const SpriteFrame&) const = default;
};

// A picture by name: a whole PNG, or frames of an atlas picture that play at `fps`. The pixels
// are loaded by the renderer once there is a window.
class Sprite final : public Asset {
public:
    static constexpr AssetKind kKind = AssetKind::Sprite;
    static constexpr float kDefaultFps = 8.0f;

    struct Animation {
        std::vector<SpriteFrame> frames;
        float fps = kDefaultFps;
        bool loop = false;
        glm::vec2 pivot{0.0f}; // in pixels from the frame's top left
    };

    // A whole picture of `size`: one frame, the pivot in its centre.
    Sprite(std::string name, std::string path, glm::ivec2 size, bool missing);
    // Frames of the picture at `path`; at least one.
    Sprite(std::string name, std::string path, Animation animation);

    // Of one frame, in pixels; zero when the file is missing or not a PNG.
    glm::ivec2 size() const { return _size; }
    // A placeholder standing in for a file that was not found.
    bool missing() const { return _missing; }

    const std::vector<SpriteFrame>& frames() const { return _animation.frames; }
    float fps() const { return _animation.fps; }
    // Looping sprites run on the clock; the others play once and stay on their last frame.
    bool loop() const { return _animation.loop; }
    glm::vec2 pivot() const { return _animation.pivot; }
    bool animated() const { return _animation.frames.size() > 1; }

    // The frame to show `seconds` after the animation started (for looping ones: after time 0).
    int FrameAt(double seconds) const;

private:
    glm::ivec2 _size;
    bool _missing;
    Animation _animation;
};

} // namespace eng
