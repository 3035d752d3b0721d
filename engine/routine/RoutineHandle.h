#pragma once

#include <memory>

namespace eng {

struct RoutineState;

// Names one started routine: it can be stopped, and asked whether it still runs.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::weak_ptr<RoutineState> state) : _state(std::move(state)) {}

    bool IsRunning() const;
    explicit operator bool() const { return IsRunning(); }
    void Stop();

private:
    std::weak_ptr<RoutineState> _state;
};

} // namespace eng
