#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/data/TemplateAsset.h"

namespace game {

// Plays an effect template where a transform stands, when a scene-wired event calls Invoke.
class InvokeEffect : public eng::Component {
    ENG_COMPONENT(InvokeEffect)

public:
    void Reflect(eng::FieldVisitor& f) override;

    void Invoke();

    eng::Ref<eng::Transform> _effectTarget;
    eng::Ref<eng::TemplateAsset> _effect;
};

} // namespace game
