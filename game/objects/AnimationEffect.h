#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/routine/Routine.h"

namespace game {

// A one-shot sprite animation: drawn in front of what stands above it, gone after `duration`.
class AnimationEffect : public eng::Component {
    ENG_COMPONENT(AnimationEffect)

public:
    void Reflect(eng::FieldVisitor& f) override;
    void Start() override;

    float duration = 2.0f;
    eng::Ref<eng::SpriteRenderer> sprite;

private:
    // 5 - 10 * trunc(y): one row lower draws ten orders further in front.
    static int OrderForHeight(float y);
    eng::Routine DestroyAfter(float seconds);
};

} // namespace game
