/*
 * The factories create a TweenState in the current TweenManager, fill in the fields its kind needs
 * and return a Tween handle to it. Those that act on a Transform go through SpawnOn(), which
 * refuses a null or dead one, so they return an empty handle when it gives them no state. Value
 * tweens and delayed calls have no target and use Spawn() directly. Punch() and SetUpShake() hold
 * the settings their families share, and both need the duration that Spawn() has already stored.
 */
#include "engine/tween/Tweens.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenManager.h"

namespace eng {

namespace {

std::shared_ptr<TweenState> Spawn(TweenKind kind, float duration) {
    std::shared_ptr<TweenState> s = TweenManager::Current().Spawn(kind);
    // A negative duration becomes 0. Cycles() later works from this stored value, not from the
    // caller's.
    s->duration = std::max(0.0f, duration);
    return s;
}

std::shared_ptr<TweenState> SpawnOn(Transform* target, TweenKind kind, float duration, const char* what) {
    // Tested before Spawn(), so a refused tween leaves nothing behind in the manager.
    if (!target || !target->IsAlive()) {
        ENG_LOG_WARN("{} not started: no transform", what);
        return nullptr;
    }
    std::shared_ptr<TweenState> s = Spawn(kind, duration);
    // With this set, LinkLost() turns true once the target Ref goes empty, so the tween stops
    // being active when its transform is destroyed.
    s->bound = true;
    s->target = Ref<Transform>(target);
    return s;
}

// Whole swings over the tween, at least one so even a tiny punch goes out and back.
int Cycles(int vibrato, float duration, int atLeast) {
    // With vibrato 10, 0.25 s gives 2.5, which lround takes away from zero to 3, while 0.02 s
    // gives 0.2, which rounds to 0 and is lifted to atLeast.
    return std::max(atLeast, static_cast<int>(std::lround(static_cast<float>(vibrato) * duration)));
}

Tween Punch(Transform* target, TweenKind kind, const glm::vec3& punch, float duration, int vibrato, float elasticity,
            const char* what) {
    auto s = SpawnOn(target, kind, duration, what);
    if (!s) return {};
    s->ease = Ease::Linear;
    s->amount = punch;
    s->count = Cycles(vibrato, s->duration, 1);
    s->elasticity = std::clamp(elasticity, 0.0f, 1.0f);
    return Tween(s);
}

// The state must already hold its duration, because the segment count comes from it. With vibrato
// 10, a 0.1 s shake works out at 1 segment and is raised to 2.
void SetUpShake(TweenState& s, const glm::vec3& strength, int vibrato, float randomness, bool fadeOut) {
    s.ease = Ease::Linear;
    s.amount = strength;
    s.count = Cycles(vibrato, s.duration, 2);
    s.randomness = std::clamp(randomness, 0.0f, 180.0f);
    s.fadeOut = fadeOut;
}

glm::vec3 PlanarStrength(float strength) { return {strength, strength, 0.0f}; }

} // namespace

Tween DOMove(Transform* target, const glm::vec3& worldTarget, float duration) {
    auto s = SpawnOn(target, TweenKind::Move, duration, "DOMove");
    if (!s) return {};
    // Only the end is stored, so moving the transform during the delay still changes where the
    // tween starts.
    s->to = worldTarget;
    return Tween(s);
}

Tween DOLocalMove(Transform* target, const glm::vec3& localTarget, float duration) {
    auto s = SpawnOn(target, TweenKind::LocalMove, duration, "DOLocalMove");
    if (!s) return {};
    s->to = localTarget;
    return Tween(s);
}

Tween DOLocalJump(Transform* target, const glm::vec3& endLocal, float jumpPower, int numJumps, float duration) {
    auto s = SpawnOn(target, TweenKind::LocalJump, duration, "DOLocalJump");
    if (!s) return {};
    s->to = endLocal;
    s->jumpPower = jumpPower;
    // Zero or a negative number of jumps counts as one.
    s->count = std::max(1, numJumps);
    return Tween(s);
}

Tween DOPunchPosition(Transform* target, const glm::vec3& punch, float duration, int vibrato, float elasticity) {
    return Punch(target, TweenKind::PunchPosition, punch, duration, vibrato, elasticity, "DOPunchPosition");
}

Tween DOPunchScale(Transform* target, const glm::vec3& punch, float duration, int vibrato, float elasticity) {
    return Punch(target, TweenKind::PunchScale, punch, duration, vibrato, elasticity, "DOPunchScale");
}

Tween DOPunchRotation(Transform* target, const glm::vec3& punch, float duration, int vibrato, float elasticity) {
    return Punch(target, TweenKind::PunchRotation, punch, duration, vibrato, elasticity, "DOPunchRotation");
}

Tween DOShakePosition(Transform* target, float duration, const glm::vec3& strength, int vibrato, float randomness,
                      bool fadeOut) {
    auto s = SpawnOn(target, TweenKind::ShakePosition, duration, "DOShakePosition");
    if (!s) return {};
    SetUpShake(*s, strength, vibrato, randomness, fadeOut);
    return Tween(s);
}

Tween DOShakePosition(Transform* target, float duration, float strength, int vibrato, float randomness, bool fadeOut) {
    return DOShakePosition(target, duration, PlanarStrength(strength), vibrato, randomness, fadeOut);
}

Tween DOShake(std::function<glm::vec3()> getter, std::function<void(const glm::vec3&)> setter, float duration,
              const glm::vec3& strength, int vibrato, float randomness, bool fadeOut) {
    // There is no transform to test here, so unlike DOShakePosition() this has no refusal path.
    auto s = Spawn(TweenKind::ShakeValue, duration);
    s->getValue = std::move(getter);
    s->setValue = std::move(setter);
    SetUpShake(*s, strength, vibrato, randomness, fadeOut);
    return Tween(s);
}

Tween DOShake(std::function<glm::vec3()> getter, std::function<void(const glm::vec3&)> setter, float duration,
              float strength, int vibrato, float randomness, bool fadeOut) {
    return DOShake(std::move(getter), std::move(setter), duration, PlanarStrength(strength), vibrato, randomness,
                   fadeOut);
}

Tween DOScale(Transform* target, const glm::vec3& endScale, float duration) {
    auto s = SpawnOn(target, TweenKind::Scale, duration, "DOScale");
    if (!s) return {};
    s->to = endScale;
    return Tween(s);
}

Tween DOScale(Transform* target, float endScale, float duration) {
    return DOScale(target, glm::vec3(endScale), duration);
}

Tween DOFloat(float from, float to, float duration, std::function<void(float)> onUpdate) {
    auto s = Spawn(TweenKind::Float, duration);
    // Only x carries the value. The caller fixes the start here, where the transform tweens leave
    // it to be read later.
    s->from.x = from;
    s->to.x = to;
    s->onFloat = std::move(onUpdate);
    return Tween(s);
}

Tween DelayedCall(float delay, std::function<void()> callback, bool ignoreTimeScale) {
    // The wait is stored as the tween's duration and the separate delay field is left alone. A
    // negative wait becomes 0 in Spawn().
    auto s = Spawn(TweenKind::Call, delay);
    s->action = std::move(callback);
    s->ignoreTimeScale = ignoreTimeScale;
    return Tween(s);
}

} // namespace eng
