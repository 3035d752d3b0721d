#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/Color.h"
#include "engine/data/Sprite.h"

namespace eng {

// An interface picture: a sprite (or a plain rectangle without one) tinted by a colour whose
// alpha fades it. Only data for now: the canvas that draws it comes later.
class Image : public Component {
    ENG_COMPONENT(Image)

public:
    void Reflect(FieldVisitor& f) override;

    Ref<Sprite> sprite;
    Color color;
};

} // namespace eng
