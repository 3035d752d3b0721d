#include "game/level/GameSettingMenu.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/data/FieldVisitor.h"
#include "engine/data/Template.h"
#include "engine/data/TemplateAsset.h"
#include "engine/platform/Application.h"
#include "engine/ui/Button.h"
#include "engine/ui/Navigation.h"
#include "game/core/DebugHelper.h"
#include "game/core/EventManager.h"
#include "game/level/GameDataManager.h"
#include "game/level/GameLevelManger.h"
#include "game/level/GameSetttingsPage.h"
#include "game/level/Room.h"
#include "game/level/SceneController.h"
#include "game/services/AdvertiseManager.h"

namespace game {

void GameSettingMenu::Reflect(eng::FieldVisitor& f) {
    f("_restartButton", _restartButton);
    f("_pauseGameButton", _pauseGameButton);
    f("_closeGameButton", _closeGameButton);
    f("_backToGameButton", _backToGameButton);
    f("_backHomeMenuButton", _backHomeMenuButton);
    f("_settingButton", _settingButton);
    f("_settingPage", _settingPage);
    f("_pageRoot", _pageRoot);
}

void GameSettingMenu::Initialize() {
    if (eng::Button* pause = _pauseGameButton.Get())
        _pauseToken = pause->onClicked.AddListener([this] { OnPauseGameButton(); });
    if (eng::Button* restart = _restartButton.Get())
        _restartToken = restart->onClicked.AddListener([this] { OnClickRestartButton(); });
    if (eng::Button* setting = _settingButton.Get())
        _settingToken = setting->onClicked.AddListener([this] { OnClickSettingButton(); });
    if (eng::Button* home = _backHomeMenuButton.Get())
        _backHomeToken = home->onClicked.AddListener([this] { OnClickBackHomeButton(); });
    if (eng::Button* close = _closeGameButton.Get()) {
        _closeGameToken = close->onClicked.AddListener([this] { OnClickCloseGameButton(); });
        close->gameObject()->SetActive(eng::Application::CanQuit());
    }
}

void GameSettingMenu::Dispose() {
    if (eng::Button* pause = _pauseGameButton.Get()) pause->onClicked.RemoveListener(_pauseToken);
    if (eng::Button* restart = _restartButton.Get()) restart->onClicked.RemoveListener(_restartToken);
    if (eng::Button* setting = _settingButton.Get()) setting->onClicked.RemoveListener(_settingToken);
    if (eng::Button* home = _backHomeMenuButton.Get()) home->onClicked.RemoveListener(_backHomeToken);
    if (eng::Button* close = _closeGameButton.Get()) close->onClicked.RemoveListener(_closeGameToken);
    _pauseToken = _restartToken = _settingToken = _backHomeToken = _closeGameToken = 0;
}

void GameSettingMenu::OnPauseGameButton() {
    EventManager::instance().TriggerEvent(EventDefineEnum::OpenSelectLevelPage);
    GameDataManager& progress = GameDataManager::instance();
    // The count is read, raised and written back on every press: 4 becomes 5.
    progress.SetOpenMenuCounts(progress.OpenMenuCounts() + 1);
}

void GameSettingMenu::OnClickRestartButton() {
    if (!CanRestart()) return;
    EventManager::instance().TriggerEvent(EventDefineEnum::LoadGameByLevel, GameDataManager::instance().CurrentLevel(),
                                          false);
    AdvertiseManager::instance().Restart();
}

bool GameSettingMenu::CanRestart() const {
    if (eng::Navigation::PageShown()) return false;
    const auto* levels = eng::FindObjectOfType<GameLevelManger>();
    const Room* room = levels ? levels->currentRoom() : nullptr;
    return !room || !room->isMoving();
}

// Leaving the scene disposes the level manager, which saves the progress. Not while the room
// slides out: the level it leaves for is not recorded until it is built.
void GameSettingMenu::OnClickBackHomeButton() {
    const auto* levels = eng::FindObjectOfType<GameLevelManger>();
    if (const Room* room = levels ? levels->currentRoom() : nullptr; room && room->isLeaving()) return;
    SceneController::Instance()->GotoGameMenu();
}

void GameSettingMenu::OnClickCloseGameButton() { eng::Application::Quit(); }

void GameSettingMenu::OnClickSettingButton() {
    // With neither a page nor a template to build it from, the press does nothing.
    if (!_gameSetting && _settingPage) {
        eng::GameObject* page = eng::Instantiate(*_settingPage, _pageRoot.Get());
        if (!page) return;
        _gameSetting = page->GetComponentInChildren<GameSetttingsPage>(true);
        if (!_gameSetting) {
            DebugHelper::Error("the settings page template has no GameSetttingsPage", gameObject());
            // _gameSetting stays empty here, so each further press would build one more page that
            // nothing can show or hide. The useless one is removed at once.
            eng::Destroy(page);
            return;
        }
        // Once per built page, not per opening: Initialize adds a listener to every toggle, and a
        // second run would store each change twice.
        _gameSetting->Initialize();
    }
    if (GameSetttingsPage* settings = _gameSetting.Get()) settings->Show();
}

} // namespace game
