#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"

namespace game {

// A scale from _startScale to _endScale, played when a scene-wired event calls InvokeAnimation.
class ScaleTween : public eng::Component {
    ENG_COMPONENT(ScaleTween)

public:
    void Reflect(eng::FieldVisitor& f) override;
    void OnDestroy() override;

    void InvokeAnimation();

    eng::Ref<eng::Transform> _target;
    float _duration = 0.0f;
    glm::vec3 _startScale{1.0f};
    glm::vec3 _endScale{1.0f};
    eng::Tween _tween;
};

} // namespace game
