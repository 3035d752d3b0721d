/*
 * Publishes the newest root through a static reference.
 */
#include "game/objects/PlayerRoot.h"

#include "engine/data/FieldVisitor.h"
#include "game/objects/PlayerInventory.h"

namespace game {

void PlayerRoot::Reflect(eng::FieldVisitor& f) { f("inventory", inventory); }

void PlayerRoot::Awake() { instance = this; }

void PlayerRoot::OnDestroy() {
    // An older root destroyed after a newer one woke must not clear the newer one's reference.
    if (instance.Get() == this) instance = nullptr;
}

} // namespace game
