/*
 * Schedules callbacks as routines and keeps their handles in invokes, keyed by id. A one-shot
 * entry is erased by its own routine after the method has run; a repeating one stays until it is
 * cancelled, and destroying the component cancels whatever is left.
 */
#include "game/core/Invoker.h"

#include <vector>

#include "engine/core/Random.h"

namespace game {

int Invoker::Invoke(std::function<void()> method, float waitingTime) {
    return Invoke(std::move(method), waitingTime, false);
}

int Invoker::InvokeRepeating(std::function<void()> method, float waitingTime) {
    return Invoke(std::move(method), waitingTime, true);
}

int Invoker::Invoke(std::function<void()> method, float waitingTime, bool repeat) {
    if (waitingTime <= 0.0f) {
        if (method) method();
        return -1;
    }
    // The id is drawn before the routine starts, because the routine needs it to erase its own
    // entry.
    const int id = GetUniqueID();
    invokes[id] = StartRoutine(ExecuteMethodAfterSeconds(std::move(method), waitingTime, id, repeat));
    return id;
}

eng::Routine Invoker::ExecuteMethodAfterSeconds(std::function<void()> method, float waitingTime, int id, bool repeat) {
    while (true) {
        co_await eng::WaitForSeconds{waitingTime};
        if (method) method();
        if (!repeat) {
            invokes.erase(id);
            co_return;
        }
    }
}

int Invoker::GetUniqueID() const {
    int id = 0;
    do {
        id = eng::Random::Range(0, 2147483647);
    } while (invokes.contains(id));
    return id;
}

void Invoker::CancelInvoke(int id) {
    auto found = invokes.find(id);
    if (found == invokes.end()) return;
    found->second.Stop();
    invokes.erase(found);
}

void Invoker::CancelAllInvokes() {
    // CancelInvoke erases from the map, which would invalidate the iterator of a loop over it, so
    // the ids are copied first.
    std::vector<int> ids;
    ids.reserve(invokes.size());
    for (auto& [id, handle] : invokes) ids.push_back(id);
    for (int id : ids) CancelInvoke(id);
    invokes.clear();
}

void Invoker::OnDestroy() { CancelAllInvokes(); }

} // namespace game
