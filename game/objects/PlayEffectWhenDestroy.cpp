#include "game/objects/PlayEffectWhenDestroy.h"

#include "engine/data/FieldVisitor.h"

namespace game {

namespace {
constexpr eng::EnumName<DeathReason> kDeathReasonNames[] = {
    {DeathReason::Normal, "Normal"},
    {DeathReason::Lava, "Lava"},
};
}

void PlayEffectWhenDestroy::Reflect(eng::FieldVisitor& f) {
    f.Enum("_deathReason", _deathReason, kDeathReasonNames);
    f("_onDeath", _onDeath);
}

void PlayEffectWhenDestroy::Death(DeathReason reason) {
    if (reason == _deathReason && !_onDeath.empty()) _onDeath.Invoke();
}

} // namespace game
