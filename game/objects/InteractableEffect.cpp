#include "game/objects/InteractableEffect.h"

#include <algorithm>
#include <cmath>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Transform.h"
#include "engine/data/FieldVisitor.h"
#include "engine/tween/Tweens.h"

namespace game {

namespace {

// The unsigned angle in degrees between v and up.
float AngleFromUp(glm::vec2 v) {
    const glm::vec2 up(0.0f, 1.0f);
    const float lengths = std::sqrt(glm::dot(v, v) * glm::dot(up, up));
    if (lengths < 1e-15f) return 0.0f;
    return std::acos(std::clamp(glm::dot(v, up) / lengths, -1.0f, 1.0f)) * 57.29578f;
}

} // namespace

void InteractableEffect::Reflect(eng::FieldVisitor& f) {
    f("_effectDirection", _effectDirection);
    f("_followHitDirection", _followHitDirection);
    f("_effectRoot", _effectRoot);
    f("_onShowEffectEvent", _onShowEffectEvent);
    f("_delayHideDuration", _delayHideDuration);
    f("_onHideEffectEvent", _onHideEffectEvent);
}

void InteractableEffect::OnDestroy() { _delayTween.Kill(); }

void InteractableEffect::HitEffect(glm::vec2 playDirection) {
    if (_effectRoot) {
        const glm::vec2 v = _followHitDirection ? _effectDirection + playDirection : _effectDirection;
        const float angle = AngleFromUp(v);
        // The turn's side follows the hit, even when v leaves the hit out.
        const float z = playDirection.x < 0.0f ? angle : -angle;
        _effectRoot->SetRotation(glm::angleAxis(glm::radians(z), glm::vec3(0.0f, 0.0f, 1.0f)));
    }
    _onShowEffectEvent.Invoke();
    // A new hit restarts the hide delay.
    _delayTween.Kill();
    _delayTween = eng::DelayedCall(
                      _delayHideDuration, [this] { _onHideEffectEvent.Invoke(); }, true)
                      .SetLink(this);
}

} // namespace game
