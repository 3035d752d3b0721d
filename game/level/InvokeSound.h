#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/AudioClip.h"

namespace game {

// Plays one of its clips, picked at random, as an effect through the sound manager.
class InvokeSound : public eng::Component {
    ENG_COMPONENT(InvokeSound)

public:
    void Reflect(eng::FieldVisitor& f) override;

    void Invoke();

    std::vector<eng::Ref<eng::AudioClip>> audioClips;
    float volume = 1.0f;
};

} // namespace game
