#pragma once

#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/tween/Tween.h"

namespace game {

// A short punch of a child object (the chest's look) in the direction of a hit.
class ShakeObject : public eng::Component {
    ENG_COMPONENT(ShakeObject)

public:
    void Reflect(eng::FieldVisitor& f) override;
    void OnDestroy() override;

    // Dropped while a shake is running.
    void Shake(glm::vec2 dir, eng::GameObject* objectToShake);
    void TryToKillTween();

    float shakeStrength = 0.05f;
    float shakeDuration = 0.5f;
    bool isShaking = false;
    eng::Tween currentTween;
};

} // namespace game
