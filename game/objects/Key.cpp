#include "game/objects/Key.h"

#include "engine/core/GameObject.h"
#include "engine/data/FieldVisitor.h"
#include "game/grid/GameEnumNames.h"
#include "game/grid/PlayerMovement.h"

namespace game {

void Key::Reflect(eng::FieldVisitor& f) {
    Collectible::Reflect(f);
    f.Enum("collectibleType", collectibleType, kCollectibleTypeNames);
}

void Key::Interact(glm::vec2 direction, PlayerMovement* player) {
    InteractableObject::Interact(direction, player);
    if (player) player->AddToInventory(collectibleType);
    eng::Destroy(gameObject());
}

} // namespace game
