#include "engine/platform/MainLoop.h"

#include <memory>

#include <emscripten.h>

namespace eng {

namespace {

struct Loop {
    std::function<LoopStep()> frame;
    std::function<void()> finish;
};

void OneFrame(void* state) {
    auto* loop = static_cast<Loop*>(state);
    if (loop->frame() != LoopStep::Stop) return;
    emscripten_cancel_main_loop();
    loop->finish();
    delete loop;
}

} // namespace

void RunMainLoop(std::function<LoopStep()> frame, std::function<void()> finish) {
    // The browser calls back once per animation frame; `main`'s stack is gone by then.
    auto* loop = new Loop{std::move(frame), std::move(finish)};
    emscripten_set_main_loop_arg(&OneFrame, loop, 0, true);
}

} // namespace eng
