/*
 * Reflects the fields the controls share; Toggle's Reflect calls it before its own.
 */
#include "engine/ui/Selectable.h"

#include "engine/data/FieldVisitor.h"

namespace eng {

void Selectable::Reflect(FieldVisitor& f) {
    f("interactable", interactable);
    f("targetGraphic", targetGraphic);
}

} // namespace eng
