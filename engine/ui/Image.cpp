/*
 * Reflects the sprite first, then the fields it shares with other graphics.
 */
#include "engine/ui/Image.h"

#include "engine/data/FieldVisitor.h"

namespace eng {

void Image::Reflect(FieldVisitor& f) {
    f("sprite", sprite);
    Graphic::Reflect(f);
}

} // namespace eng
