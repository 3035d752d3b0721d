#pragma once

#include <functional>
#include <unordered_map>

#include "engine/routine/Routine.h"
#include "engine/routine/RoutineHandle.h"
#include "game/core/SingletonBase.h"

namespace game {

// Runs callbacks after a delay of game time, once or repeatedly, as routines on this one
// component; each scheduled call has an id to cancel it by.
class Invoker : public SingletonBase<Invoker> {
    ENG_COMPONENT(Invoker)

public:
    // With no positive delay the method runs at once, once, and the result is -1.
    int Invoke(std::function<void()> method, float waitingTime);
    int InvokeRepeating(std::function<void()> method, float waitingTime);
    // Ids never issued or already run are ignored.
    void CancelInvoke(int id);
    void CancelAllInvokes();
    bool IsScheduled(int id) const { return invokes.contains(id); }

    void OnDestroy() override;

private:
    int Invoke(std::function<void()> method, float waitingTime, bool repeat);
    eng::Routine ExecuteMethodAfterSeconds(std::function<void()> method, float waitingTime, int id, bool repeat);
    int GetUniqueID() const;

    std::unordered_map<int, eng::RoutineHandle> invokes;
};

} // namespace game
