/*
 * Starts a routine per Interact call that waits delayTime seconds and then fires the event, so
 * overlapping calls fire it once apiece.
 */
#include "game/objects/DelayInteraction.h"

#include "engine/data/FieldVisitor.h"
#include "engine/routine/RoutineHandle.h"

namespace game {

void DelayInteraction::Reflect(eng::FieldVisitor& f) {
    f("OnDelayedInteract", OnDelayedInteract);
    f("delayTime", delayTime);
}

void DelayInteraction::Interact() { StartRoutine(DelayedInteract()); }

eng::Routine DelayInteraction::DelayedInteract() {
    co_await eng::WaitForSeconds{delayTime};
    OnDelayedInteract.Invoke();
}

} // namespace game
