/*
 * Plays one tween configured by reflected fields. DOPlay, called by hand or from Start when
 * autoPlay is set, builds a 0 to 1 float tween whose setter blends the start and end values and
 * hands the result to Apply, which writes it to the chosen target.
 */
#include "engine/tween/TweenAnimation.h"

#include "engine/data/FieldVisitor.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace eng {

namespace {

constexpr EnumName<TweenAnimationType> kTypeNames[] = {
    {TweenAnimationType::LocalMove, "LocalMove"},
    {TweenAnimationType::AnchorPos, "AnchorPos"},
    {TweenAnimationType::Scale, "Scale"},
    {TweenAnimationType::Fade, "Fade"},
};

constexpr EnumName<Ease> kEaseNames[] = {
    {Ease::Linear, "Linear"},       {Ease::InSine, "InSine"}, {Ease::OutSine, "OutSine"},
    {Ease::InOutSine, "InOutSine"}, {Ease::InQuad, "InQuad"}, {Ease::OutQuad, "OutQuad"},
    {Ease::InOutQuad, "InOutQuad"},
};

} // namespace

void TweenAnimation::Reflect(FieldVisitor& f) {
    f.Enum("animationType", animationType, kTypeNames);
    f("startValue", startValue);
    f("endValue", endValue);
    f("duration", duration);
    f("delay", delay);
    f.Enum("ease", ease, kEaseNames);
    f("autoPlay", autoPlay);
    f("ignoreTimeScale", ignoreTimeScale);
}

void TweenAnimation::Start() {
    if (autoPlay) DOPlay();
}

void TweenAnimation::DOPlay() {
    // Stops the previous play where it is; otherwise two tweens would write to the same target.
    _tween.Kill();
    // Shows the start value at once, so the target already sits there during the delay.
    Apply(startValue);
    // The copies fix both ends for this play, so later edits to the fields count from the next
    // DOPlay. The lambda also captures this, which is why the tween is linked to the component.
    const glm::vec3 from = startValue;
    const glm::vec3 to = endValue;
    // The eased progress comes in as the float, ending on exactly 1; this blend then gives
    // exactly `to` (from + (to - from) * t may miss it by a rounding).
    _tween = DOFloat(0.0f, 1.0f, duration, [this, from, to](float t) { Apply(from * (1.0f - t) + to * t); })
                 .SetEase(ease)
                 .SetDelay(delay)
                 .SetUpdate(ignoreTimeScale)
                 .SetLink(this);
}

void TweenAnimation::Apply(const glm::vec3& value) {
    switch (animationType) {
    case TweenAnimationType::LocalMove: transform()->SetLocalPosition(value); break;
    // Only x and y are used; without a RectTransform nothing moves.
    case TweenAnimationType::AnchorPos:
        if (auto* rect = GetComponent<RectTransform>()) rect->SetAnchoredPosition(glm::vec2(value));
        break;
    case TweenAnimationType::Scale: transform()->SetLocalScale(value); break;
    case TweenAnimationType::Fade:
        if (auto* graphic = GetComponent<Graphic>()) graphic->color.a = value.x;
        break;
    }
}

} // namespace eng
