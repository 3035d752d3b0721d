#pragma once

#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/ConfigurableEvent.h"
#include "engine/tween/Tween.h"

namespace game {

// A hit effect turned towards the hit, hidden again after a delay.
class InteractableEffect : public eng::Component {
    ENG_COMPONENT(InteractableEffect)

public:
    void Reflect(eng::FieldVisitor& f) override;
    void OnDestroy() override;

    void HitEffect(glm::vec2 playDirection);

    glm::vec2 _effectDirection{0.0f};
    bool _followHitDirection = false;
    eng::Ref<eng::Transform> _effectRoot;
    eng::ConfigurableEvent _onShowEffectEvent;
    float _delayHideDuration = 0.0f;
    eng::ConfigurableEvent _onHideEffectEvent;

private:
    eng::Tween _delayTween;
};

} // namespace game
