#pragma once

#include "engine/core/Component.h"
#include "engine/data/ConfigurableEvent.h"
#include "engine/routine/Routine.h"

namespace game {

// Fires a configurable event a while after it is asked to; wired in scene data.
class DelayInteraction : public eng::Component {
    ENG_COMPONENT(DelayInteraction)

public:
    void Reflect(eng::FieldVisitor& f) override;

    // Every call waits on its own; none cancels an earlier one.
    void Interact();

    eng::ConfigurableEvent OnDelayedInteract;
    float delayTime = 1.0f;

private:
    eng::Routine DelayedInteract();
};

} // namespace game
