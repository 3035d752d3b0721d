#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/UiEvent.h"
#include "game/level/GameSettingType.h"

namespace eng {
class Text;
class Toggle;
} // namespace eng

namespace game {

// One toggle of the settings page: it follows its toggle control, labels itself with the
// setting's state and tells its listeners of every change.
class GameSettingButtonBase : public eng::Component {
    ENG_COMPONENT(GameSettingButtonBase)

public:
    void Reflect(eng::FieldVisitor& f) override;
    void OnDestroy() override;

    // Listens to the toggle and labels itself; the toggle's own look is left to the caller.
    virtual void Init(bool buttonState);
    virtual void OnButtonClicked(bool toggle);

    game::GameSettingType GameSettingType() const { return gameSettingType; }

    eng::UiEvent<game::GameSettingType, bool> OnSettingStateChanged;
    game::GameSettingType gameSettingType = game::GameSettingType::Sound;
    eng::Ref<eng::Toggle> button;
    eng::Ref<eng::Text> titleText;
    bool currentState = true;

protected:
    // "Shake - False", "Speed - Fast".
    virtual void UpdateState();

private:
    int _toggleToken = 0;
};

} // namespace game
