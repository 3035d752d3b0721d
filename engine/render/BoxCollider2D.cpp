/*
 * Hands the box's size, offset and trigger flag to a field visitor.
 */
#include "engine/render/BoxCollider2D.h"

#include "engine/data/FieldVisitor.h"

namespace eng {

void BoxCollider2D::Reflect(FieldVisitor& f) {
    f("size", size);
    f("offset", offset);
    f("isTrigger", isTrigger);
}

} // namespace eng
