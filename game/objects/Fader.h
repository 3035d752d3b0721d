#pragma once

#include <functional>

#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "game/core/SingletonBase.h"

namespace game {

// Fades a full-screen black image in (to opaque) or out (to transparent).
class Fader : public SingletonBase<Fader> {
    ENG_COMPONENT(Fader)

public:
    static constexpr float kFadeInDuration = 0.8f;
    static constexpr float kFadeOutDuration = 10.0f;

    void Reflect(eng::FieldVisitor& f) override;
    void Awake() override;

    void FadeIn(std::function<void()> onFadeComplete = {});
    void FadeOut(std::function<void()> onFadeComplete = {});
    // From `from` to `to` over `duration` seconds, sine-out. A new fade does not stop a
    // running one.
    void Fade(float from, float to, float duration, std::function<void()> fadeCompleteAction = {});

    // The start callbacks are kept for callers that set them; no fade calls them.
    std::function<void()> OnFadeInStart;
    std::function<void()> OnFadeInComplete;
    std::function<void()> OnFadeOutStart;
    std::function<void()> OnFadeOutComplete;
    eng::Ref<eng::Image> faderImage;
    eng::Tween currentFadeTween;

private:
    float CurrentAlpha() const;
    void SetBlack(float alpha);
};

} // namespace game
