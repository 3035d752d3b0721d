#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/ConfigurableEvent.h"
#include "engine/services/AdsService.h"
#include "engine/tween/Tween.h"

namespace eng {
class Button;
class RectTransform;
} // namespace eng

namespace game {

// The HUD's hint offer: hidden until a replayed level with a hint shows it, it slides in from
// the right; a press asks for a rewarded video, and only a video watched to the end buys the hint.
class HintButton : public eng::Component {
    ENG_COMPONENT(HintButton)

public:
    void Reflect(eng::FieldVisitor& f) override;
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

    // Handler of ShowHintButton.
    void ShowHintButton(bool show);
    void OnClick();
    void ShowAdsResult(eng::ShowResult result);

    bool IsSliding() const { return _showTween.IsActive(); }

    eng::Ref<eng::GameObject> _hintButton;
    eng::Ref<eng::Button> _button;
    eng::ConfigurableEvent _showButtonEvent;

private:
    eng::Ref<eng::RectTransform> _rootTransform;
    eng::Tween _showTween;
    int _clickToken = 0; // our listener on the button's click
};

} // namespace game
