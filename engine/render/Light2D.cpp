/*
 * Hands the light's colour and intensity to a field visitor.
 */
#include "engine/render/Light2D.h"

#include "engine/data/FieldVisitor.h"

namespace eng {

void Light2D::Reflect(FieldVisitor& f) {
    f("color", color);
    f("intensity", intensity);
}

} // namespace eng
