/*
 * Turns a hit into a collected coin: the base interaction runs first, then GainCoin is raised, and
 * the coin's own object is destroyed as the last step.
 */
#include "game/objects/Coins.h"

#include "engine/core/GameObject.h"
#include "engine/data/FieldVisitor.h"
#include "engine/render/SpriteRenderer.h"
#include "game/core/EventManager.h"

namespace game {

void Coins::Reflect(eng::FieldVisitor& f) {
    Collectible::Reflect(f);
    f("mySpriteRenderer", mySpriteRenderer);
}

void Coins::Interact(glm::vec2 direction, PlayerMovement* player) {
    InteractableObject::Interact(direction, player);
    TSingleton<EventManager>::instance().TriggerEvent(EventDefineEnum::GainCoin);
    eng::Destroy(gameObject());
}

} // namespace game
