#include "game/level/HintButton.h"

#include <glm/glm.hpp>

#include "engine/core/GameObject.h"
#include "engine/data/FieldVisitor.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/core/EventManager.h"
#include "game/core/Extension.h"
#include "game/services/AdvertiseManager.h"

namespace game {

namespace {
constexpr glm::vec2 kSlideFrom{100.0f, 0.0f};
constexpr glm::vec2 kSlideTo{0.0f, 0.0f};
constexpr float kSlideDuration = 0.5f;
} // namespace

void HintButton::Reflect(eng::FieldVisitor& f) {
    f("_hintButton", _hintButton);
    f("_button", _button);
    f("_showButtonEvent", _showButtonEvent);
}

void HintButton::Awake() {
    _rootTransform = GetComponent<eng::RectTransform>();
    ShowHintButton(false);
    if (_button) _clickToken = _button->onClicked.AddListener([this] { OnClick(); });
    EventManager::instance().AddEventListener(EventDefineEnum::ShowHintButton, this, &HintButton::ShowHintButton);
}

void HintButton::OnEnable() { _showButtonEvent.Invoke(); }

void HintButton::OnDestroy() {
    if (_button && _clickToken != 0) _button->onClicked.RemoveListener(_clickToken);
    _clickToken = 0;
    Extension::SafeKill(_showTween);
    if (EventManager::HasInstance())
        EventManager::instance().RemoveEventListener(EventDefineEnum::ShowHintButton, this,
                                                     &HintButton::ShowHintButton);
}

void HintButton::ShowHintButton(bool show) {
    Extension::CustomSetActive(_hintButton.Get(), show);
    Extension::SafeKill(_showTween);
    if (!show || !_rootTransform) return;
    _rootTransform->SetAnchoredPosition(kSlideFrom);
    _showTween = eng::DOFloat(0.0f, 1.0f, kSlideDuration, [this](float t) {
                     if (_rootTransform) _rootTransform->SetAnchoredPosition(glm::mix(kSlideFrom, kSlideTo, t));
                 }).SetLink(this);
}

void HintButton::OnClick() {
    // The video may end after the button is gone.
    AdvertiseManager::instance().ShowHint([self = eng::Ref<HintButton>(this)](eng::ShowResult result) {
        if (self) self->ShowAdsResult(result);
    });
}

void HintButton::ShowAdsResult(eng::ShowResult result) {
    // Any other result leaves the button up, so the player can press it again.
    if (result != eng::ShowResult::Finished) return;
    EventManager::instance().TriggerEvent(EventDefineEnum::ShowHintPlayerMove);
    ShowHintButton(false);
}

} // namespace game
