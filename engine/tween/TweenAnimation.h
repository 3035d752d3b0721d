#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

namespace eng {

enum class TweenAnimationType { LocalMove, AnchorPos, Scale, Fade };

// A tween set up in data, for menus sliding in and the like. AnchorPos moves the RectTransform's
// anchoredPosition (xy), LocalMove and Scale the Transform, Fade the Graphic's alpha (x).
class TweenAnimation : public Component {
    ENG_COMPONENT(TweenAnimation)

public:
    using TweenAnimationType = eng::TweenAnimationType;

    void Reflect(FieldVisitor& f) override;
    void Start() override;

    // Puts the target at startValue and tweens it to endValue; a running play starts over.
    void DOPlay();
    bool IsPlaying() const { return _tween.IsActive(); }

    TweenAnimationType animationType = TweenAnimationType::AnchorPos;
    glm::vec3 startValue{0.0f};
    glm::vec3 endValue{0.0f};
    float duration = 1.0f;
    float delay = 0.0f;
    Ease ease = Ease::OutQuad;
    bool autoPlay = false;
    bool ignoreTimeScale = true;

private:
    void Apply(const glm::vec3& value);

    Tween _tween;
};

} // namespace eng
