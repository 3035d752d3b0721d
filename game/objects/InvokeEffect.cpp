#include "game/objects/InvokeEffect.h"

#include "engine/data/FieldVisitor.h"
#include "game/objects/EffectManager.h"

namespace game {

void InvokeEffect::Reflect(eng::FieldVisitor& f) {
    f("_effectTarget", _effectTarget);
    f("_effect", _effect);
}

void InvokeEffect::Invoke() {
    if (!_effectTarget || !_effect) return;
    EffectManager::Instance()->PlayEffect(_effectTarget->position(), _effect.Get());
}

} // namespace game
