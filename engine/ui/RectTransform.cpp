/*
 * Turns anchors, pivot, offset and size into rectangles by walking up the parent chain. CanvasRect
 * recurses through parents that have a RectTransform; where one is missing, it starts from the
 * whole screen in the root canvas's units. ScreenRect then scales the result to pixels. Nothing is
 * cached, so a changed field shows in the next call.
 */
#include "engine/ui/RectTransform.h"

#include "engine/data/FieldVisitor.h"
#include "engine/input/Screen.h"
#include "engine/ui/Canvas.h"

namespace eng {

namespace {

// The root-most canvas above (or on) `object`; its units are the ones rects are measured in.
Canvas* RootCanvas(const GameObject& object) {
    Canvas* root = nullptr;
    // There is no early exit: a canvas found higher up replaces the one below it, so the outermost
    // wins.
    for (const Transform* t = object.transform(); t; t = t->parent())
        if (Canvas* c = t->gameObject()->GetComponent<Canvas>()) root = c;
    return root;
}

Rect ScreenInUnits(const Canvas* root) {
    if (root) return {glm::vec2(0.0f), root->Size()};
    return {glm::vec2(0.0f), glm::vec2(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()))};
}

} // namespace

void RectTransform::Reflect(FieldVisitor& f) {
    f("anchorMin", anchorMin);
    f("anchorMax", anchorMax);
    f("pivot", pivot);
    f("anchoredPosition", anchoredPosition);
    f("sizeDelta", sizeDelta);
}

Canvas* RectTransform::canvas() const { return GetComponentInParent<Canvas>(); }

Rect RectTransform::CanvasRect() const {
    const Transform* parent = transform()->parent();
    const RectTransform* parentRect = parent ? parent->gameObject()->GetComponent<RectTransform>() : nullptr;
    const Rect outer = parentRect ? parentRect->CanvasRect() : ScreenInUnits(RootCanvas(*gameObject()));

    const glm::vec2 aMin = outer.min + anchorMin * outer.size();
    const glm::vec2 aMax = outer.min + anchorMax * outer.size();
    // For example, a parent from 0 to 200 with anchors 0 and 1, pivot 0.5, no offset and sizeDelta
    // -20 gives width 180 and pivot point 100, so the rect runs from 10 to 190.
    const glm::vec2 size = (aMax - aMin) + sizeDelta;
    const glm::vec2 pivotPoint = aMin + (aMax - aMin) * pivot + anchoredPosition;
    Rect rect;
    rect.min = pivotPoint - size * pivot;
    rect.max = rect.min + size;
    return rect;
}

Rect RectTransform::ScreenRect() const {
    const Canvas* root = RootCanvas(*gameObject());
    const float scale = root ? root->ScaleFactor() : 1.0f;
    const Rect rect = CanvasRect();
    return {rect.min * scale, rect.max * scale};
}

} // namespace eng
