#pragma once

#include "engine/core/Ref.h"
#include "engine/data/Sprite.h"
#include "engine/ui/Graphic.h"

namespace eng {

// An interface picture: a sprite (or a plain rectangle without one) tinted by a colour whose
// alpha fades it.
class Image : public Graphic {
    ENG_COMPONENT(Image)

public:
    void Reflect(FieldVisitor& f) override;

    Ref<Sprite> sprite;
};

} // namespace eng
