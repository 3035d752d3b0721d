#pragma once

#include <glm/vec2.hpp>

#include "engine/core/Ref.h"
#include "engine/data/ConfigurableEvent.h"
#include "game/objects/InteractableObject.h"

namespace eng {
class Animator;
}

namespace game {

// A torch on a wall: every hit gets the base reaction; a hit from its one sensitive direction
// also turns it on or off. Its first look is the scene's.
class WallTorch : public InteractableObject {
    ENG_COMPONENT(WallTorch)

public:
    using InteractableObject::Interact;

    void Reflect(eng::FieldVisitor& f) override;
    void GetStateFlags(StateFlags& flags) const override;
    void SaveRestState(RestStateWriter& out) const override;
    void LoadRestState(RestStateReader& in) override;
    void Interact(glm::vec2 direction, PlayerMovement* player) override;

    // Scene-set fields.
    eng::Ref<eng::Animator> animator;
    eng::Ref<eng::Animator> reflectionAnimator;
    bool isOn = true;
    glm::vec2 hitDirection{0.0f, 1.0f};
    eng::ConfigurableEvent onTurnOn;
    eng::ConfigurableEvent onTurnOff;
};

} // namespace game
