#pragma once

#include "engine/tween/Tween.h"
#include "game/objects/InteractableObject.h"

namespace game {

// The filled-in lava cell a sunken block leaves. The figure crosses it once: the hit shakes it,
// takes it out of the registry at once (the lava under it counts again) and hides it a second
// later. A pushed block hops over it.
class SinkPad : public InteractableObject {
    ENG_COMPONENT(SinkPad)

public:
    using InteractableObject::Interact;

    // No base hit reaction: only onInteract, then the sink.
    void Interact(glm::vec2 direction, PlayerMovement* player) override;
    // For scene events: collect the objects again shortly, and go.
    void Hide();

protected:
    void OnDestroy() override;

private:
    eng::Tween _delayTween;
};

} // namespace game
