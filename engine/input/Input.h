#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/input/KeyCode.h"

namespace eng {

// What the platform saw since the last frame.
struct InputEvents {
    std::vector<KeyCode> keysPressed;
    std::vector<KeyCode> keysReleased;
    bool pointerPressed = false; // primary button or first touch went down
    bool pointerReleased = false;
    bool hasPointerPosition = false;
    glm::vec2 pointerPosition{0.0f}; // screen pixels, y up from the bottom-left
    bool quit = false;
};

// Per-frame input state, read by components during the frame.
class Input {
public:
    static bool GetKeyDown(KeyCode key);
    static bool GetKey(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    // Button 0 is the primary pointer: left mouse button or first touch.
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButton(int button);
    static bool GetMouseButtonUp(int button);
    static glm::vec3 mousePosition() { return {_pointer, 0.0f}; }

    // From now until the primary pointer is released, button 0 reports nothing to the game, so
    // a press on the interface never becomes a swipe.
    static void ClaimPointer();
    // This frame's key presses and releases report nothing to the game (a full-screen panel took them).
    static void ClaimKeys();

    // Engine only.
    static void BeginFrame(const InputEvents& events);
    static void Reset();

private:
    static bool Has(const std::vector<KeyCode>& keys, KeyCode key);

    static inline std::vector<KeyCode> _down, _held, _up;
    static inline bool _pointerDown = false, _pointerHeld = false, _pointerUp = false;
    static inline bool _pointerClaimed = false;
    static inline glm::vec2 _pointer{0.0f};
};

} // namespace eng
