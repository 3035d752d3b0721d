/*
 * Plays a scale tween on a target when asked, and stops it when the component is destroyed.
 */
#include "game/objects/ScaleTween.h"

#include "engine/data/FieldVisitor.h"
#include "engine/tween/Tweens.h"
#include "game/core/Extension.h"

namespace game {

void ScaleTween::Reflect(eng::FieldVisitor& f) {
    f("_target", _target);
    f("_duration", _duration);
    f("_startScale", _startScale);
    f("_endScale", _endScale);
}

void ScaleTween::InvokeAnimation() {
    if (!_target) return;
    // Set first because the tween starts from the scale it finds.
    _target->SetLocalScale(_startScale);
    _tween = eng::DOScale(_target.Get(), _endScale, _duration);
}

void ScaleTween::OnDestroy() { Extension::SafeKill(_tween); }

} // namespace game
