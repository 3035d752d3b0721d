/*
 * Starts and stops the parts of the in-game interface together, and opens the level-selection page
 * when the event bus asks for it. Initialize reads the level count first, because the page builds
 * its buttons from that number. The parts are optional: an unset reference is skipped.
 */
#include "game/ui/GameUIManager.h"

#include "engine/data/FieldVisitor.h"
#include "engine/tween/TweenAnimation.h"
#include "game/core/EventManager.h"
#include "game/level/GameSettingMenu.h"
#include "game/level/LevelThemeDatabaseManager.h"
#include "game/ui/GameInfoPage.h"
#include "game/ui/SelectLevelPage.h"

namespace game {

void GameUIManager::Reflect(eng::FieldVisitor& f) {
    f("topMenuAnim", topMenuAnim);
    f("_gameSettingMenu", _gameSettingMenu);
    f("_gameInfoPage", _gameInfoPage);
    f("_selectLevelPage", _selectLevelPage);
}

void GameUIManager::Initialize() {
    _totalLevelAmount = LevelThemeDatabaseManager::instance().GetAllLevelAmount();
    if (GameSettingMenu* menu = _gameSettingMenu.Get()) menu->Initialize();
    if (GameInfoPage* hud = _gameInfoPage.Get()) hud->Initialize();
    if (SelectLevelPage* page = _selectLevelPage.Get()) page->Initialize(_totalLevelAmount);
    if (eng::TweenAnimation* anim = topMenuAnim.Get()) anim->DOPlay();
    // Registered last, so the page has built its buttons before this listener can open it.
    EventManager::instance().AddEventListener(EventDefineEnum::OpenSelectLevelPage, this,
                                              &GameUIManager::OnOpenSelectLevelPage);
}

void GameUIManager::UpdateLogic(float /*deltaTime*/) {}

void GameUIManager::Dispose() {
    if (GameInfoPage* hud = _gameInfoPage.Get()) hud->Dispose();
    if (SelectLevelPage* page = _selectLevelPage.Get()) page->Dispose();
    if (GameSettingMenu* menu = _gameSettingMenu.Get()) menu->Dispose();
    // Mirrors the registration in Initialize; change the two together.
    EventManager::instance().RemoveEventListener(EventDefineEnum::OpenSelectLevelPage, this,
                                                 &GameUIManager::OnOpenSelectLevelPage);
}

void GameUIManager::OnOpenSelectLevelPage() {
    // The page works out its button states itself, so nothing needs refreshing here first.
    if (SelectLevelPage* page = _selectLevelPage.Get()) page->ShowPage();
}

} // namespace game
