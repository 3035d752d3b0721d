#pragma once

#include <glm/glm.hpp>

#include "engine/core/Ref.h"
#include "engine/data/ConfigurableEvent.h"
#include "engine/routine/Routine.h"
#include "engine/tween/Tween.h"
#include "game/objects/InteractableObject.h"

namespace game {

// Something the figure picks up (a coin, a key). Lying on the grid it behaves like any object and
// its hit collects it; thrown by a chest or a table it flies to its landing cell, where it is
// picked up if it lands on the figure, settles with a shake otherwise, burns when thrown into
// lava, and drops to the floor below when the cell has no ground.
class Collectible : public InteractableObject {
    ENG_COMPONENT(Collectible)

public:
    void Reflect(eng::FieldVisitor& f) override;
    void GetStateFlags(StateFlags& flags) const override;

    // Throws the collectible by `move` (an item yOffset above its cell lands back on the grid),
    // under `parent` (the floor's container, so the next collection includes it). Returns the
    // delay after which the caller should have the registry collect again: just short of the
    // landing.
    float Move(glm::vec2 move, float yOffset, eng::Transform* parent, bool willPickUp, PlayerMovement* player,
               bool inLava);
    void PickUp();
    bool IsAtRest() const override { return !_moveTween.IsActive() && !_shakeTween.IsActive() && !_burning; }
    // Calls off a throw or a burn under way, without its landing.
    void LoadRestState(RestStateReader& in) override;

    float moveDuration = 1.0f;
    eng::ConfigurableEvent onPickedUp;

protected:
    void OnDestroy() override;
    virtual void OnPickedUp();

private:
    void Land(glm::vec2 move, bool willPickUp, const eng::Ref<PlayerMovement>& player, bool inLava);
    // Landed where the figure stands and not picked up: draws in front of the figure.
    void DrawInFrontOf(const PlayerMovement* figure);
    eng::Routine Burn();
    ObjectManager* Registry();

    glm::vec2 _targetPosition{0.0f};
    eng::Tween _shakeTween;
    // Bound to our transform, so it dies with the object.
    eng::Tween _moveTween;
    bool _burning = false;
};

} // namespace game
