#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/ParticleSystem.h"

namespace game {

// The root component of an effect template: the particle systems to play and how long the
// effect manager keeps the copy alive.
class EffectData : public eng::Component {
    ENG_COMPONENT(EffectData)

public:
    void Reflect(eng::FieldVisitor& f) override;

    // Records the time and plays every particle system in order.
    void PlayEffect();
    // The lifetime has passed: strictly more than _destoryTime seconds since the last play.
    bool CanDestroy() const;

    float _destoryTime = 5.0f;
    std::vector<eng::Ref<eng::ParticleSystem>> _particles;
    float _currentTime = 0.0f;
};

} // namespace game
