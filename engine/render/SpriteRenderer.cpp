#include "engine/render/SpriteRenderer.h"

#include "engine/data/FieldVisitor.h"

namespace eng {

void SpriteRenderer::Reflect(FieldVisitor& f) {
    f("sprite", sprite);
    f("color", color);
    f("flipX", flipX);
    f("flipY", flipY);
    f("sortingLayerName", sortingLayerName);
    f("sortingOrder", sortingOrder);
}

} // namespace eng
