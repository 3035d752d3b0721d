#include "game/level/GameSetttingsPage.h"

#include "engine/data/FieldVisitor.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Toggle.h"
#include "game/grid/InputController.h"
#include "game/level/GameSettingButtonBase.h"
#include "game/level/GameSettingsConfigData.h"

namespace game {

void GameSetttingsPage::Reflect(eng::FieldVisitor& f) {
    f("settingModuleList", settingModuleList);
    f("_canvas", _canvas);
}

void GameSetttingsPage::Initialize() {
    for (const auto& ref : settingModuleList) {
        GameSettingButtonBase* toggle = ref.Get();
        if (!toggle) continue;
        const bool state = GameSettingsConfigData::GetSaveData(toggle->GameSettingType());
        const int token = toggle->OnSettingStateChanged.AddListener(
            [this](GameSettingType settingType, bool enable) { OnSettingStateChangedHandler(settingType, enable); });
        _attached.push_back({ref, token});
        toggle->Init(state);
        // The control shows the stored state too, not only the label; without a notice, so
        // showing it stores nothing.
        if (eng::Toggle* control = toggle->button.Get()) control->SetIsOnWithoutNotify(state);
    }
}

void GameSetttingsPage::Show() {
    if (eng::Canvas* canvas = _canvas.Get()) canvas->SetEnabled(true);
    // The figure waits while the page is up: its arrows move the focus, not the figure behind it.
    if (!_holdsInput) _gateWhenShown = InputController::CanMove;
    _holdsInput = true;
    InputController::CanMove = false;
}

void GameSetttingsPage::Hide() {
    if (eng::Canvas* canvas = _canvas.Get()) canvas->SetEnabled(false);
    // Back to what it was: a level selection open underneath still holds the figure.
    if (_holdsInput) InputController::CanMove = _gateWhenShown;
    _holdsInput = false;
}

void GameSetttingsPage::ChangeGameSettingTo(GameSettingType gameSetting, bool enable) {
    GameSettingsConfigData::SaveGameSettings(gameSetting, enable);
}

void GameSetttingsPage::OnSettingStateChangedHandler(GameSettingType settingType, bool enable) {
    GameSettingsConfigData::SaveGameSettings(settingType, enable);
}

void GameSetttingsPage::OnDestroy() {
    for (const Attached& attached : _attached)
        if (GameSettingButtonBase* toggle = attached.toggle.Get())
            toggle->OnSettingStateChanged.RemoveListener(attached.token);
    _attached.clear();
}

} // namespace game
