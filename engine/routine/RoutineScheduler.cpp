/*
 * Keeps the started routines and drives them: Start runs one at once up to its first wait,
 * ResumeAll steps those whose wait is over, and Finish destroys the coroutine. The list owns each
 * RoutineState, while a RoutineHandle only watches it through a weak pointer. A coroutine must not
 * be destroyed while it executes, so StopAllOf and RoutineHandle::Stop just set stopRequested on a
 * running one, and Step finishes it when control comes back.
 */
#include "engine/routine/RoutineScheduler.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace eng {

namespace {
// Frame steps accumulate in double; this keeps "wait 2 s" at exactly 120 frames of 1/60 s.
constexpr double kWakeSlack = 1e-6;
} // namespace

RoutineState::~RoutineState() {
    if (root) root.destroy();
}

RoutineScheduler::RoutineScheduler() = default;
RoutineScheduler::~RoutineScheduler() = default;

RoutineScheduler& RoutineScheduler::Current() { return Engine::Current().routines(); }

RoutineHandle RoutineScheduler::Start(Component& owner, Routine routine) {
    if (!routine.valid()) return {};
    if (!owner.gameObject() || !owner.gameObject()->activeInHierarchy()) {
        ENG_LOG_WARN("routine not started: '{}' is inactive", owner.gameObject() ? owner.gameObject()->Name() : "");
        return {};
    }
    auto state = std::make_shared<RoutineState>();
    state->owner = &owner;
    state->root = routine.Release();
    state->root.promise().state = state.get();
    state->current = state->root;
    // Listed before the first step, so that a StopAllOf call from inside the routine finds it.
    _states.push_back(state);
    Step(*state);
    return RoutineHandle(state);
}

void RoutineScheduler::Step(RoutineState& state) {
    state.running = true;
    // The next timed awaiter sets a new wait; a state left at None is never ready in ResumeAll.
    state.wait = RoutineWait::None;
    state.current.resume();
    state.running = false;
    if (state.finished || state.stopRequested) Finish(state);
}

void RoutineScheduler::Finish(RoutineState& state) {
    state.finished = true;
    state.owner = nullptr;
    if (state.root) {
        // Destroying the root also destroys the nested Routine objects held in its frame, and with
        // them their own coroutines. The handle is then cleared so that ~RoutineState does not
        // destroy it again.
        state.root.destroy();
        state.root = {};
    }
}

void RoutineScheduler::ResumeAll() {
    _resuming = true;
    const int frame = Time::frameCount();
    // Routines started during the pass land beyond n; Start has already run them up to their first
    // wait.
    const size_t n = _states.size();
    for (size_t i = 0; i < n; ++i) {
        // A copy, not a reference: a step may start a routine, and the push can reallocate
        // _states.
        std::shared_ptr<RoutineState> s = _states[i];
        if (s->finished || s->running || s->suspendedFrame >= frame) continue;
        bool ready = false;
        switch (s->wait) {
        case RoutineWait::Frame: ready = true; break;
        // A 2 s wait begun at 10.0 has wakeAt 12.0, and a clock at 11.9999995 already counts as
        // there.
        case RoutineWait::GameSeconds: ready = Time::timeAsDouble() + kWakeSlack >= s->wakeAt; break;
        case RoutineWait::RealSeconds: ready = Time::unscaledTimeAsDouble() + kWakeSlack >= s->wakeAt; break;
        case RoutineWait::None: ready = false; break;
        }
        if (ready) Step(*s);
    }
    _resuming = false;
    Compact();
}

void RoutineScheduler::StopAllOf(Component& owner) {
    for (auto& s : _states) {
        if (s->owner != &owner || s->finished) continue;
        if (s->running)
            s->stopRequested = true;
        else
            Finish(*s);
    }
    // Outside the frame's pass, drop them now so stopped routines never pile up.
    if (!_resuming) Compact();
}

void RoutineScheduler::StopAll() {
    for (auto& s : _states)
        if (!s->running) Finish(*s);
    Compact();
}

int RoutineScheduler::Count() const {
    return static_cast<int>(std::count_if(_states.begin(), _states.end(), [](auto& s) { return !s->finished; }));
}

void RoutineScheduler::Compact() {
    std::erase_if(_states, [](auto& s) { return s->finished && !s->running; });
}

bool RoutineHandle::IsRunning() const {
    auto s = _state.lock();
    // A routine with a stop pending already reports that it is not running, though its current
    // step may still be executing.
    return s && !s->finished && !s->stopRequested;
}

void RoutineHandle::Stop() {
    auto s = _state.lock();
    if (!s || s->finished) return;
    if (s->running)
        s->stopRequested = true;
    else
        RoutineScheduler::Current().Finish(*s);
}

} // namespace eng
