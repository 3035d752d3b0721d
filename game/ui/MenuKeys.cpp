#include "game/ui/MenuKeys.h"

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "game/level/GameSettingMenu.h"
#include "game/level/GameSetttingsPage.h"
#include "game/ui/GameUIManager.h"
#include "game/ui/SelectLevelPage.h"

namespace game {

namespace {

// A missing canvas counts as not shown, so the key moves on to the next choice.
bool Shown(const eng::Canvas* canvas) { return canvas && canvas->isActiveAndEnabled(); }

} // namespace

void MenuKeys::Update(float /*dt*/) {
    const bool escape = eng::Input::GetKeyDown(eng::KeyCode::Escape);
    const bool restart = eng::Input::GetKeyDown(eng::KeyCode::R);
    if (!escape && !restart) return;
    const GameUIManager* ui = eng::FindObjectOfType<GameUIManager>();
    if (!ui) return;
    GameSettingMenu* menu = ui->_gameSettingMenu.Get();
    if (!escape) {
        if (menu) menu->OnClickRestartButton();
        return;
    }
    if (GameSetttingsPage* settings = menu ? menu->SettingsPage() : nullptr;
        settings && Shown(settings->_canvas.Get())) {
        settings->Hide();
        return;
    }
    SelectLevelPage* levels = ui->_selectLevelPage.Get();
    if (levels && Shown(levels->GetComponentInParent<eng::Canvas>())) {
        levels->HidePage();
        return;
    }
    if (menu) menu->OnPauseGameButton();
}

} // namespace game
