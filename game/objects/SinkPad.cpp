#include "game/objects/SinkPad.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "game/core/Extension.h"
#include "game/grid/ObjectManager.h"

namespace game {

namespace {

constexpr float kSinkSeconds = 1.0f;
constexpr float kShakeStrength = 0.1f;
constexpr int kShakeVibrato = 10;
constexpr float kShakeRandomness = 90.0f;
constexpr float kHideRefreshDelay = 0.1f;

} // namespace

void SinkPad::Interact(glm::vec2, PlayerMovement*) {
    onInteract.Invoke();
    _shakeTween =
        eng::DOShakePosition(transform(), kSinkSeconds, kShakeStrength, kShakeVibrato, kShakeRandomness, true);
    // Gone for the next plan at once, though it still shows while it sinks.
    if (_objectManager) _objectManager->DeleteObject(this);
    _delayTween = eng::DelayedCall(
                      kSinkSeconds, [this] { Extension::CustomSetActive(visual.Get(), false); }, true)
                      .SetLink(this);
}

void SinkPad::Hide() {
    // Asked for before the Destroy, but due 0.1 s later.
    if (_objectManager) _objectManager->Refresh(kHideRefreshDelay);
    eng::Destroy(gameObject());
}

void SinkPad::LoadRestState(RestStateReader& in) {
    InteractableObject::LoadRestState(in);
    // A hide left pending would switch the look off after the restore.
    Extension::SafeKill(_delayTween);
    Extension::SafeKill(_shakeTween);
}

void SinkPad::OnDestroy() {
    InteractableObject::OnDestroy();
    Extension::SafeKill(_delayTween);
    Extension::SafeKill(_shakeTween);
}

} // namespace game
