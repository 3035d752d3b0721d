/*
 * Adds the lava tile sprite to the base object's reflected fields.
 */
#include "game/objects/Lava.h"

#include "engine/data/FieldVisitor.h"
#include "engine/data/Sprite.h"

namespace game {

void Lava::Reflect(eng::FieldVisitor& f) {
    InteractableObject::Reflect(f);
    f("lavaTile", lavaTile);
}

} // namespace game
