#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace eng {

// The root of a layer of interface: its RectTransforms are laid out in reference units and
// scaled to the screen, so one layout serves a phone held either way and a desktop window.
// A canvas and everything under it is drawn and hit only while it is active and enabled:
// showing a page is enabling its Canvas. A Canvas under another one is a layer of its own
// (its own sortingOrder) laid out inside its parent's rect.
class Canvas : public Component {
    ENG_COMPONENT(Canvas)

public:
    void Reflect(FieldVisitor& f) override;

    // Screen pixels per reference unit: 0 scales by width, 1 by height, blended in log2 space.
    float ScaleFactor() const;
    // The screen in reference units.
    glm::vec2 Size() const;

    glm::vec2 referenceResolution{1080.0f, 1920.0f};
    float matchWidthOrHeight = 0.5f;
    int sortingOrder = 0;
};

} // namespace eng
