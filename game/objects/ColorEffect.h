#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/Color.h"
#include "engine/render/ParticleSystem.h"

namespace game {

// Gives a particle system a start colour blended at random, per particle, between two
// different entries of `colors`, picked when the effect is made.
class ColorEffect : public eng::Component {
    ENG_COMPONENT(ColorEffect)

public:
    void Reflect(eng::FieldVisitor& f) override;
    // On waking rather than before the first frame: an effect is played the moment it is
    // made, and its first burst should already have these colours.
    void Awake() override;

    eng::Ref<eng::ParticleSystem> effect;
    std::vector<eng::Color> colors;
};

} // namespace game
