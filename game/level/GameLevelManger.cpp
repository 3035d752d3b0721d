#include "game/level/GameLevelManger.h"

#include <limits>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/data/FieldVisitor.h"
#include "engine/data/Template.h"
#include "engine/data/TemplateAsset.h"
#include "engine/render/Light2D.h"
#include "game/core/DebugHelper.h"
#include "game/core/EventManager.h"
#include "game/grid/InputController.h"
#include "game/level/GameDataManager.h"
#include "game/level/HintManager.h"
#include "game/level/LevelThemeDatabaseManager.h"
#include "game/level/MoveHistory.h"
#include "game/level/MusicMgr.h"
#include "game/level/Room.h"
#include "game/level/RoomBuilder.h"
#include "game/level/SceneController.h"
#include "game/level/SoundManager.h"

namespace game {

void GameLevelManger::Reflect(eng::FieldVisitor& f) {
    f("_levelRoot", _levelRoot);
    f("_skipTourist", _skipTourist);
    f("_hintManager", _hintManager);
}

void GameLevelManger::Initialize() {
    LevelThemeDatabaseManager::CreateInstance();
    GameDataManager::CreateInstance();
    LevelThemeDatabaseManager& catalogue = LevelThemeDatabaseManager::instance();
    GameDataManager& progress = GameDataManager::instance();
    _loadLevel = progress.CurrentLevel();
    _themeIndex = progress.CurrentTheme();
    if (catalogue.MaxTheme >= 0) {
        _themeIndex = GameDataManager::ClampSaved(GameDataManager::CurrentThemeKey, _themeIndex, 0, catalogue.MaxTheme);
        progress.ChangeTheme(_themeIndex);
    }
    catalogue.SkipTourist = _skipTourist;
    if (!progress.IsTourist() || _skipTourist) {
        SetTheme(_themeIndex);
    } else {
        if (eng::TemplateAsset* light = catalogue.GetTouristThemeLight()) PlaceLight(*light);
        const LevelDatabase* tourist = catalogue.GetTouristLevelDatabase();
        if (SoundManager* sound = SoundManager::instance(); sound && tourist)
            sound->PlayBackGroundMusic(tourist->Music());
        _themeIndex = -1;
    }
    _totalLevelAmount = catalogue.GetAllLevelAmount();
    // 0 stands for the list's first entry; beyond the list, the start would skip a theme.
    if (_totalLevelAmount > 0)
        _loadLevel = GameDataManager::ClampSaved(GameDataManager::CurrentLevelKey, _loadLevel, 0, _totalLevelAmount);
    if (!progress.KnowsFinishedLevels()) CarryOverFinishedLevels();

    EventManager& bus = EventManager::instance();
    bus.AddEventListener(EventDefineEnum::LoadGameByLevel, this, &GameLevelManger::OnLoadGameByLevel);
    bus.AddEventListener(EventDefineEnum::ShowHintPlayerMove, this, &GameLevelManger::OnShowHintPlayerMove);
    _initialized = true;
}

void GameLevelManger::CarryOverFinishedLevels() {
    // An older save knows only where the player is: the lists before it and the levels before
    // that one in its own list were finished on the way there.
    const LevelThemeDatabaseManager& catalogue = LevelThemeDatabaseManager::instance();
    GameDataManager& progress = GameDataManager::instance();
    const LevelThemeDatabase* database = catalogue.Database();
    if (!database) return;
    const std::int32_t current = catalogue.CurrentListIndex();
    const auto carry = [&](std::int32_t list, const LevelDatabase& levels, std::int32_t below) {
        for (const LevelData& entry : levels.LevelData())
            if (entry.Level < below) progress.AddFinishedLevel(list, entry.Level);
    };
    const std::int32_t all = std::numeric_limits<std::int32_t>::max();
    if (!progress.IsTourist()) carry(-1, database->TouristLevelDatabase(), all);
    for (std::int32_t theme = 0; theme < current; ++theme)
        carry(theme, database->LevelDatabase()[static_cast<std::size_t>(theme)], all);
    if (const LevelDatabase* list = catalogue.CurrentList()) carry(current, *list, _loadLevel);
}

void GameLevelManger::UpdateLogic(float dt) {
    // Game time: a paused game is not played.
    GameDataManager::instance().AddPlayTime(dt);
}

void GameLevelManger::StartLevelScene() {
    // Sent as an event rather than a direct call, so other listeners hear of the load too. The
    // true marks a first play, for which no hint is offered.
    EventManager::instance().TriggerEvent(EventDefineEnum::LoadGameByLevel, _loadLevel, true);
}

void GameLevelManger::SetTheme(std::int32_t themeIndex) {
    _themeIndex = themeIndex;
    LevelThemeDatabaseManager& catalogue = LevelThemeDatabaseManager::instance();
    catalogue.SetTheme(_themeIndex);
    // A theme without a light of its own leaves the previous light in place.
    if (eng::TemplateAsset* light = catalogue.GetThemeLightByTheme(_themeIndex)) PlaceLight(*light);
}

void GameLevelManger::PlaceLight(eng::TemplateAsset& light) {
    // The old light goes first, because the pointer to it is overwritten below and is the only
    // handle kept here.
    if (_currentLight) eng::Destroy(_currentLight->gameObject());
    eng::GameObject* copy = eng::Instantiate(light, transform()->parent());
    _currentLight = copy ? copy->GetComponentInChildren<eng::Light2D>(true) : nullptr;
    if (copy && !_currentLight) DebugHelper::Error("the theme light template has no Light2D", copy);
}

void GameLevelManger::OnLoadGameByLevel(std::int32_t levelIndex, bool isFirstLevel) {
    GameDataManager& progress = GameDataManager::instance();
    LevelThemeDatabaseManager& catalogue = LevelThemeDatabaseManager::instance();
    progress.SetPlayedLevelCounts(progress.PlayedLevelCounts() + 1);
    EventManager::instance().TriggerEvent(EventDefineEnum::ShowHintButton, false);
    EndHint();

    if (levelIndex > _totalLevelAmount) {
        catalogue.FinishTouristLevel();
        _themeIndex += 1;
        // MaxTheme is the last theme's index: every theme is played before the end screen.
        if (_themeIndex > catalogue.MaxTheme) {
            SceneController::Instance()->GotoEndScreen();
            return;
        }
        SetTheme(_themeIndex);
        _totalLevelAmount = catalogue.GetAllLevelAmount();
        // Delivered to everyone before this delivery goes on; level 0 is the list's first entry.
        EventManager::instance().TriggerEvent(EventDefineEnum::LoadGameByLevel, 0, true);
        return;
    }

    progress.PassLevel(levelIndex);
    const LevelData* data = catalogue.GetLevelDataByLevel(levelIndex);
    if (!data) {
        DebugHelper::ErrorFormat("no level to load for level {0}: the current level list is empty", levelIndex);
        return;
    }
    // A room still on its way in hears no request: left alone, it would let its figure in beside
    // the new room's, and both would answer every swipe.
    if (Room* previous = _currentRoom.Get(); previous && previous->isEntering()) previous->EndTheRoom();
    std::string error;
    Room* room = RoomBuilder::Build(data->LevelTemplate, _levelRoot.Get(), error);
    if (!room) {
        DebugHelper::ErrorFormat("level {0}: {1}", data->Level, error);
        return;
    }
    _currentLevel = room->gameObject();
    _currentLevel->transform()->SetLocalPosition(glm::vec3(0.0f));
    _currentRoom = room;
    // An attempt's undo history lives and dies with its room.
    room->gameObject()->AddComponent<MoveHistory>();
    const bool hasHint = data->HintData && !data->HintData->HintPosition().empty();
    room->SetLevelList(catalogue.CurrentListIndex());
    room->Initiliaze(isFirstLevel, data->Level, hasHint);
    // Hints are offered only when a level is played again.
    if (hasHint && !isFirstLevel && _hintManager) _hintManager->Initialize(data->HintData);
}

void GameLevelManger::OnShowHintPlayerMove() {
    if (!_hintManager) return;
    InputController::CanMove = false;
    if (_currentRoom) _currentRoom->PlayActiveState(false);
    _isPlayingHint = true;
    eng::Ref<GameLevelManger> self(this);
    _hintManager->Move([self] {
        InputController::CanMove = true;
        if (!self) return;
        self->_isPlayingHint = false;
        if (self->_currentRoom) self->_currentRoom->PlayActiveState(true);
        if (self->_hintManager) self->_hintManager->KeepMarkersUntilMove();
    });
}

void GameLevelManger::EndHint() {
    // A level loaded while the hint walks (a restart, a chosen level) cuts the walk short: its
    // end never comes, so the input it closed is opened here. Markers left on the room after
    // a walk go with it.
    if (_hintManager) _hintManager->Dispose();
    if (!_isPlayingHint) return;
    _isPlayingHint = false;
    InputController::CanMove = true;
}

void GameLevelManger::Dispose() {
    // Makes a second call, or one without Initialize, do nothing; the singletons below are then
    // not torn down twice.
    if (!_initialized) return;
    _initialized = false;
    MusicMgr::Instance()->StopMusic();
    MusicMgr::Instance()->DestroyMusicMgr();
    LevelThemeDatabaseManager::DestroyInstance();
    GameDataManager::DestroyInstance();
    StopListening();
    if (_hintManager) _hintManager->Dispose();
}

// Covers a component destroyed without Dispose, so the bus keeps no handler bound to a dead
// object.
void GameLevelManger::OnDestroy() { StopListening(); }

void GameLevelManger::StopListening() {
    if (!EventManager::HasInstance()) return;
    EventManager& bus = EventManager::instance();
    bus.RemoveEventListener(EventDefineEnum::LoadGameByLevel, this, &GameLevelManger::OnLoadGameByLevel);
    bus.RemoveEventListener(EventDefineEnum::ShowHintPlayerMove, this, &GameLevelManger::OnShowHintPlayerMove);
}

} // namespace game
