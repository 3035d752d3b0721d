/*
 * Keeps a single key as one flag: picking sets it, using clears it, and a call that would change
 * nothing returns false.
 */
#include "game/objects/PlayerInventory.h"

#include "engine/data/FieldVisitor.h"

namespace game {

void PlayerInventory::Reflect(eng::FieldVisitor& f) { f("hasKeyNow", hasKeyNow); }

bool PlayerInventory::TryToPickKey() {
    if (hasKeyNow) return false;
    hasKeyNow = true;
    return true;
}

bool PlayerInventory::TryToUseKey() {
    if (!hasKeyNow) return false;
    hasKeyNow = false;
    return true;
}

} // namespace game
