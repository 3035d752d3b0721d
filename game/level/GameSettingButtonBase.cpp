#include "game/level/GameSettingButtonBase.h"

#include <string>

#include "engine/data/FieldVisitor.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace game {

void GameSettingButtonBase::Reflect(eng::FieldVisitor& f) {
    f.Enum("gameSettingType", gameSettingType, kGameSettingTypeNames);
    f("button", button);
    f("titleText", titleText);
    f("currentState", currentState);
}

void GameSettingButtonBase::Init(bool buttonState) {
    if (eng::Toggle* toggle = button.Get()) {
        // A second Init must not make one click count twice.
        toggle->onValueChanged.RemoveListener(_toggleToken);
        _toggleToken = toggle->onValueChanged.AddListener([this](bool isOn) { OnButtonClicked(isOn); });
    }
    currentState = buttonState;
    UpdateState();
}

void GameSettingButtonBase::OnButtonClicked(bool toggle) {
    currentState = toggle;
    // Listeners run before the label is rewritten: a handler that reads currentState gets the new
    // value while the text still shows the old one.
    OnSettingStateChanged.Invoke(gameSettingType, toggle);
    UpdateState();
}

void GameSettingButtonBase::UpdateState() {
    const GameSettingTexts texts = SettingTexts(gameSettingType);
    if (eng::Text* text = titleText.Get())
        text->SetText(std::string(GameSettingTypeName(gameSettingType)) + " - " +
                      std::string(currentState ? texts.on : texts.off));
}

void GameSettingButtonBase::OnDestroy() {
    // The listener captures this component, so it must not stay on a toggle that lives longer.
    if (eng::Toggle* toggle = button.Get()) toggle->onValueChanged.RemoveListener(_toggleToken);
}

} // namespace game
