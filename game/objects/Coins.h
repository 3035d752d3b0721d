#pragma once

#include "engine/core/Ref.h"
#include "game/objects/Collectible.h"

namespace eng {
class SpriteRenderer;
}

namespace game {

// A coin: collecting it tells the level (saved progress) and the HUD through GainCoin.
class Coins : public Collectible {
    ENG_COMPONENT(Coins)

public:
    void Reflect(eng::FieldVisitor& f) override;

    using InteractableObject::Interact;
    void Interact(glm::vec2 direction, PlayerMovement* player) override;

    // Only the art uses it.
    eng::Ref<eng::SpriteRenderer> mySpriteRenderer;
};

} // namespace game
