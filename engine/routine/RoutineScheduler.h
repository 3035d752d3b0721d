#pragma once

#include <coroutine>
#include <memory>
#include <vector>

#include "engine/routine/Routine.h"
#include "engine/routine/RoutineHandle.h"

namespace eng {

class Component;

struct RoutineState {
    Component* owner = nullptr;
    Routine::Handle root;
    std::coroutine_handle<> current; // the innermost suspended routine
    RoutineWait wait = RoutineWait::None;
    double wakeAt = 0.0;
    int suspendedFrame = -1;
    bool running = false;
    bool finished = false;
    bool stopRequested = false;
    ~RoutineState();
};

// Resumes the suspended routines once per frame, after Update. A routine that suspends in a
// frame is never resumed again in that same frame.
class RoutineScheduler {
public:
    RoutineScheduler();
    ~RoutineScheduler();

    RoutineHandle Start(Component& owner, Routine routine);
    void ResumeAll();
    void StopAllOf(Component& owner);
    void StopAll();
    int Count() const;

    static RoutineScheduler& Current();

private:
    friend class RoutineHandle;
    void Step(RoutineState& state);
    void Finish(RoutineState& state);
    void Compact();

    std::vector<std::shared_ptr<RoutineState>> _states;
    bool _resuming = false; // ResumeAll walks _states by index: no compaction meanwhile
};

} // namespace eng
