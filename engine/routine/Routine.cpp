/*
 * Passes control between nested coroutines and records what a suspended one waits for. Awaiting a
 * Routine jumps straight into the child, and the child's final suspend jumps back to its parent.
 * The timed awaiters instead note the handle, the kind of wait and the wake time in the
 * RoutineState shared by the whole chain, then return to the scheduler.
 */
#include "engine/routine/Routine.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/routine/RoutineScheduler.h"

namespace eng {

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (_handle) _handle.destroy();
        _handle = std::exchange(other._handle, {});
    }
    return *this;
}

Routine::~Routine() {
    if (_handle) _handle.destroy();
}

std::coroutine_handle<> Routine::await_suspend(Handle parent) noexcept {
    auto& child = _handle.promise();
    // The child is created suspended, so its state and continuation are set before its first
    // statement runs.
    child.state = parent.promise().state;
    child.continuation = parent;
    return _handle;
}

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
    auto& promise = h.promise();
    RoutineState* state = promise.state;
    // A failed step ends the whole sequence, not just the nested routine.
    if (promise.continuation && state && !state->stopRequested) return promise.continuation;
    // Reached by the outermost routine, or by a nested one after a stop request. The no-op
    // coroutine returns control to the resume() call in Step, which then calls Finish.
    if (state) state->finished = true;
    return std::noop_coroutine();
}

void Routine::promise_type::unhandled_exception() {
    try {
        std::rethrow_exception(std::current_exception());
    } catch (const std::exception& e) {
        ENG_LOG_ERROR("routine failed: {}", e.what());
    } catch (...) {
        ENG_LOG_ERROR("routine failed with an unknown error");
    }
    if (state) state->stopRequested = true;
}

namespace {
void Suspend(Routine::Handle h, RoutineWait wait, double wakeAt) {
    RoutineState* state = h.promise().state;
    if (!state) return;
    state->current = h;
    state->wait = wait;
    state->wakeAt = wakeAt;
    // ResumeAll skips states suspended in the current frame, so even a wait of 0 seconds lasts
    // until a later frame.
    state->suspendedFrame = Time::frameCount();
}
} // namespace

void WaitForSeconds::await_suspend(Routine::Handle h) const noexcept {
    Suspend(h, RoutineWait::GameSeconds, Time::timeAsDouble() + seconds);
}

void WaitForSecondsRealtime::await_suspend(Routine::Handle h) const noexcept {
    Suspend(h, RoutineWait::RealSeconds, Time::unscaledTimeAsDouble() + seconds);
}

void NextFrame::await_suspend(Routine::Handle h) const noexcept { Suspend(h, RoutineWait::Frame, 0.0); }

} // namespace eng
