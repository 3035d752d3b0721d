#pragma once

#include <functional>

namespace eng {

// What the program's loop does after a frame.
enum class LoopStep {
    Continue, // the next frame at the display's pace
    Idle,     // nothing to show (a minimised window): the desktop rests a little first
    Stop,
};

// Runs `frame` once per display refresh until it returns Stop, then `finish` once. On the
// desktop this returns after `finish`. In the browser the page owns the loop: this never returns,
// so whatever the two use must live on the heap, not on the caller's stack.
void RunMainLoop(std::function<LoopStep()> frame, std::function<void()> finish);

} // namespace eng
