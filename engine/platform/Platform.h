#pragma once

#include <string>

#include <glm/glm.hpp>

#include "engine/input/Input.h"

namespace eng {

class Engine;

// What the engine needs from the machine: input, the screen size and a place to draw.
class Platform {
public:
    virtual ~Platform() = default;
    // Collects the input that arrived since the last call.
    virtual void Poll(InputEvents& events) = 0;
    virtual glm::ivec2 ScreenSize() const = 0;
    // Draws the frame; a headless platform draws nothing.
    virtual void Render(Engine& /*engine*/) {}
    virtual bool IsHeadless() const { return true; }
    // Hands a web address to the system's browser; false when this platform cannot. Never
    // through a shell: the address may come from remote data.
    virtual bool OpenURL(const std::string& /*url*/) { return false; }
    // Whether the game may offer to quit. A phone or a browser closes an app its own way.
    virtual bool CanQuit() const { return true; }
};

} // namespace eng
