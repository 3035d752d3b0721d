#pragma once

#include "engine/input/Input.h"

namespace eng {

// While the local ads service shows an advertisement, its full-screen panel takes every press:
// nothing reaches the interface or the game. A press (pointer, Return, Space or Escape) skips
// the advertisement once it may be skipped; a rewarded video runs to its end.
class AdPanelInput {
public:
    // True when the panel took this frame's input.
    static bool Process(const InputEvents& events);
};

} // namespace eng
