/*
 * Null-tolerant helpers that switch scene objects on or off, reset transforms, stop tweens and
 * turn float vectors into integer ones.
 */
#include "game/core/Extension.h"

#include <cmath>
#include <limits>

namespace game {

namespace {
int TruncateToInt(float value) {
    // NaN compares false with everything, so it would slip past both range tests into a cast that
    // is undefined for it.
    if (std::isnan(value)) return 0;
    // 2^31 is exact in float; anything at or beyond it would overflow the cast.
    constexpr float limit = 2147483648.0f;
    if (value >= limit) return std::numeric_limits<int>::max();
    // -2^31 itself fits an int, so only values below it are clamped; -2.9 passes both tests and
    // becomes -2.
    if (value < -limit) return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}
} // namespace

void Extension::CustomSetActive(eng::GameObject* obj, bool bActive) {
    if (obj && obj->activeSelf() != bActive) obj->SetActive(bActive);
}

void Extension::CustomSetActive(eng::Transform* trans, bool bActive) {
    if (trans) trans->gameObject()->SetActive(bActive);
}

bool Extension::GetActiveState(const eng::GameObject* obj, bool bActive) {
    // Null gives false for either bActive, so a false result alone does not prove the opposite
    // state.
    if (!obj) {
        DebugHelper::Error(" Extension  GetActiveState obj is null ");
        return false;
    }
    return obj->activeInHierarchy() == bActive;
}

void Extension::RestTransform(eng::Transform* transform) {
    if (!transform) return;
    transform->SetLocalPosition(glm::vec3(0.0f));
    transform->SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    transform->SetLocalScale(glm::vec3(1.0f));
}

void Extension::SafeKill(const eng::Tween& tween) {
    if (tween) tween.Kill(false);
}

glm::ivec3 Extension::ConvertToVector3Int(const glm::vec3& v) {
    return {TruncateToInt(v.x), TruncateToInt(v.y), TruncateToInt(v.z)};
}

} // namespace game
