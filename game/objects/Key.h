#pragma once

#include "game/grid/GameEnums.h"
#include "game/objects/Collectible.h"

namespace game {

// A key: collecting it puts it into the figure's inventory, to be spent on a key-locked door.
class Key : public Collectible {
    ENG_COMPONENT(Key)

public:
    void Reflect(eng::FieldVisitor& f) override;

    using InteractableObject::Interact;
    void Interact(glm::vec2 direction, PlayerMovement* player) override;

    CollectibleType collectibleType = CollectibleType::Key;
};

} // namespace game
