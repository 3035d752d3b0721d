#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/ui/Rect.h"

namespace eng {

class Canvas;

// Where a control sits inside its parent's rect: anchors (fractions of the parent), a pivot
// (fraction of its own size), an offset and a size added to the anchors' span. It lives beside
// the object's Transform and does not move it.
class RectTransform : public Component {
    ENG_COMPONENT(RectTransform)

public:
    void Reflect(FieldVisitor& f) override;

    // The nearest Canvas on this object or an ancestor; null outside any canvas.
    Canvas* canvas() const;
    // In reference units of the root-most canvas, origin bottom-left, y up.
    Rect CanvasRect() const;
    // In screen pixels, y up from the bottom-left (as the pointer position).
    Rect ScreenRect() const;
    void SetAnchoredPosition(glm::vec2 position) { anchoredPosition = position; }

    glm::vec2 anchorMin{0.5f};
    glm::vec2 anchorMax{0.5f};
    glm::vec2 pivot{0.5f};
    glm::vec2 anchoredPosition{0.0f};
    glm::vec2 sizeDelta{100.0f, 100.0f};
};

} // namespace eng
