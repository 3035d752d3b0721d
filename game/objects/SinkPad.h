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
    // The pad's look goes a second after the hit.
    bool IsAtRest() const override { return !_delayTween.IsActive() && !_shakeTween.IsActive(); }
    // Calls off a sink under way: a restore may come before the hide (an undone death).
    void LoadRestState(RestStateReader& in) override;

protected:
    void OnDestroy() override;

private:
    eng::Tween _delayTween;
    eng::Tween _shakeTween;
};

} // namespace game
