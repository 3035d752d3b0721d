#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/Color.h"
#include "engine/data/Sprite.h"

namespace eng {

// Draws a sprite at its object's transform, tinted, on a sorting layer at an order.
class SpriteRenderer : public Component {
    ENG_COMPONENT(SpriteRenderer)

public:
    void Reflect(FieldVisitor& f) override;

    Ref<Sprite> sprite;
    Color color;
    bool flipX = false;
    bool flipY = false;
    std::string sortingLayerName = "Default";
    int sortingOrder = 0;
};

} // namespace eng
