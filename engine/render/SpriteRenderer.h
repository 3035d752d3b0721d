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

    // Sets the sprite and starts its animation now, so a sprite that plays once plays from here.
    void SetSprite(Sprite* value);
    // The frame of the sprite to draw now: looping sprites run on the game clock, the others
    // from when they were set (a sprite put straight into the field counts from when first asked).
    int CurrentFrame() const;

    Ref<Sprite> sprite;
    Color color;
    bool flipX = false;
    bool flipY = false;
    std::string sortingLayerName = "Default";
    int sortingOrder = 0;

private:
    mutable Ref<Sprite> _started;
    mutable double _startTime = 0.0;
};

} // namespace eng
