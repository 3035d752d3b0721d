/*
 * Exposes the point's place in the path to field data.
 */
#include "game/level/HintPoint.h"

#include "engine/data/FieldVisitor.h"

namespace game {

void HintPoint::Reflect(eng::FieldVisitor& f) { f("_id", _id); }

} // namespace game
