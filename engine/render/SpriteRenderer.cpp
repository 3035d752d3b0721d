#include "engine/render/SpriteRenderer.h"

#include "engine/core/Time.h"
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

void SpriteRenderer::SetSprite(Sprite* value) {
    sprite = value;
    _started = value;
    _startTime = Time::timeAsDouble();
}

int SpriteRenderer::CurrentFrame() const {
    const Sprite* shown = sprite.Get();
    // Every change is noticed, so that switching away and back by the field restarts too.
    if (_started.Get() != shown) {
        _started = sprite;
        _startTime = Time::timeAsDouble();
    }
    if (!shown || !shown->animated()) return 0;
    return shown->FrameAt(Time::timeAsDouble() - (shown->loop() ? 0.0 : _startTime));
}

} // namespace eng
