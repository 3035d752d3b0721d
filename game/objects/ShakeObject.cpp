#include "game/objects/ShakeObject.h"

#include <glm/glm.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/data/FieldVisitor.h"
#include "engine/tween/Tweens.h"

namespace game {

namespace {
constexpr int kVibrato = 5;
constexpr float kElasticity = 0.5f;
} // namespace

void ShakeObject::Reflect(eng::FieldVisitor& f) {
    f("shakeStrength", shakeStrength);
    f("shakeDuration", shakeDuration);
}

void ShakeObject::OnDestroy() { TryToKillTween(); }

void ShakeObject::Shake(glm::vec2 dir, eng::GameObject* objectToShake) {
    if (isShaking || !objectToShake) return;
    isShaking = true;
    eng::Ref<eng::Transform> target = objectToShake->transform();
    const glm::vec3 punch(dir.x * shakeStrength, dir.y * shakeStrength, 0.0f);
    currentTween =
        eng::DOPunchPosition(target.Get(), punch, shakeDuration, kVibrato, kElasticity).OnComplete([this, target] {
            isShaking = false;
            // The look comes back to rest exactly on its parent.
            if (target) target->SetLocalPosition(glm::vec3(0.0f));
            currentTween.Kill();
        });
}

void ShakeObject::TryToKillTween() { currentTween.Kill(); }

} // namespace game
