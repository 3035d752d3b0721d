#include "engine/platform/MainLoop.h"

#include <chrono>
#include <thread>

namespace eng {

// By value, as the browser's loop, which keeps them, takes them.
// NOLINTNEXTLINE(performance-unnecessary-value-param)
void RunMainLoop(std::function<LoopStep()> frame, std::function<void()> finish) {
    // The renderer's vsync paces the frames.
    for (LoopStep step = frame(); step != LoopStep::Stop; step = frame())
        if (step == LoopStep::Idle) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    finish();
}

} // namespace eng
