/*
 * Reflects a graphic's own fields and finds the RectTransform that gives it its area.
 */
#include "engine/ui/Graphic.h"

#include "engine/data/FieldVisitor.h"
#include "engine/ui/RectTransform.h"

namespace eng {

void Graphic::Reflect(FieldVisitor& f) {
    f("color", color);
    f("raycastTarget", raycastTarget);
}

RectTransform* Graphic::rectTransform() const { return GetComponent<RectTransform>(); }

} // namespace eng
