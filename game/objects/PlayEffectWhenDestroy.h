#pragma once

#include "engine/core/Component.h"
#include "engine/data/ConfigurableEvent.h"
#include "game/grid/GameEnums.h"

namespace game {

// Fires a scene-wired event when its object dies for the configured reason (a coin burning, the
// player figure falling into lava).
class PlayEffectWhenDestroy : public eng::Component {
    ENG_COMPONENT(PlayEffectWhenDestroy)

public:
    void Reflect(eng::FieldVisitor& f) override;

    void Death(DeathReason reason);

    DeathReason _deathReason = DeathReason::Normal;
    eng::ConfigurableEvent _onDeath;
};

} // namespace game
