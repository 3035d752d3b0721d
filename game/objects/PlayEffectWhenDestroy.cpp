/*
 * Turns a death notice into a scene event when its reason is the configured one.
 */
#include "game/objects/PlayEffectWhenDestroy.h"

#include "engine/data/FieldVisitor.h"
#include "game/grid/GameEnumNames.h"

namespace game {

void PlayEffectWhenDestroy::Reflect(eng::FieldVisitor& f) {
    f.Enum("_deathReason", _deathReason, kDeathReasonNames);
    f("_onDeath", _onDeath);
}

void PlayEffectWhenDestroy::Death(DeathReason reason) {
    // Other reasons are dropped without a trace.
    if (reason == _deathReason && !_onDeath.empty()) _onDeath.Invoke();
}

} // namespace game
