#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/TemplateAsset.h"
#include "game/objects/EffectData.h"

namespace game {

// Owns the running particle effects, across scene changes: places a copy of an effect
// template, plays it, and destroys it once its lifetime has passed. The room clears them all
// at every level end.
class EffectManager : public eng::Component {
    ENG_COMPONENT(EffectManager)

public:
    // The live manager, made on first use (and again after DestroyAll).
    static EffectManager* Instance();

    void Update(float dt) override;

    void Initialize() {}
    // A copy of the template under the manager at `position`, played; none (and an error line)
    // when there is no template or its root carries no EffectData.
    EffectData* PlayEffect(const glm::vec3& position, const eng::TemplateAsset* effectData);
    // The manager goes with every live effect; the next Instance makes a fresh one.
    void DestroyAll();

    const std::vector<eng::Ref<EffectData>>& effects() const { return _effectData; }

private:
    static inline eng::Ref<EffectManager> _instance;
    std::vector<eng::Ref<EffectData>> _effectData;
};

} // namespace game
