/*
 * Builds one chosen level together with its hint, outside the normal level flow. LoadGameByLevel
 * empties the level and hint roots, creates the two data managers, selects the theme, then loads
 * the room and passes its path to the hint manager. Clean empties both roots at once, while
 * CleanData clears only the level root, spread over several frames.
 */
#include "game/level/HintMapTool.h"

#include <glm/glm.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/data/FieldVisitor.h"
#include "game/core/DebugHelper.h"
#include "game/level/GameDataManager.h"
#include "game/level/HintDataGenerator.h"
#include "game/level/HintManager.h"
#include "game/level/LevelThemeDatabaseManager.h"
#include "game/level/Room.h"
#include "game/level/RoomMap.h"

namespace game {

void HintMapTool::Reflect(eng::FieldVisitor& f) {
    f("_themeIndex", _themeIndex);
    f("_levelIndex", _levelIndex);
    f("_hintData", _hintData);
    f("_hintManager", _hintManager);
    f("_levelRoot", _levelRoot);
}

void HintMapTool::LoadGameByLevel() {
    Clean();
    // Has to exist before SetTheme and the level lookup, which both go through its instance.
    LevelThemeDatabaseManager::CreateInstance();
    GameDataManager::CreateInstance();
    SetTheme(_themeIndex);

    const LevelData* entry = LevelThemeDatabaseManager::instance().GetLevelDataByLevel(_levelIndex);
    if (!entry) {
        DebugHelper::ErrorFormat("HintMapTool: theme {0} has no levels", _themeIndex);
        return;
    }
    data = *entry;
    _currentLevel = RoomMap::Load(data.LevelTemplate, _levelRoot.Get());
    if (!_currentLevel) return;
    if (Room* room = _currentLevel->GetComponent<Room>())
        room->Initiliaze(true, data.Level, true);
    else
        DebugHelper::Error("HintMapTool: the level has no Room", _currentLevel.Get());

    if (_hintManager) {
        // The level's own hint wins; the asset named in _hintData is read only when the level has
        // none. If that asset is missing, Load returns null and Initialize builds nothing.
        if (data.HintData)
            _hintManager->Initialize(data.HintData);
        else if (!_hintData.empty())
            _hintManager->Initialize(HintDataGenerator::Load(_hintData));
    }
    // Puts the room at the level root's origin, whatever position it had after loading.
    _currentLevel->transform()->SetLocalPosition(glm::vec3(0.0f));
}

void HintMapTool::SetTheme(std::int32_t themeIndex) { LevelThemeDatabaseManager::instance().SetTheme(themeIndex); }

void HintMapTool::Clean() {
    if (_levelRoot)
        for (int i = _levelRoot->childCount() - 1; i >= 0; --i)
            eng::Engine::Current().DestroyImmediate(_levelRoot->GetChild(i)->gameObject());
    // The hint root is emptied child by child, so markers from an earlier load go too, whoever
    // placed them there.
    if (_hintManager) _hintManager->CleanByEditor();
}

eng::Routine HintMapTool::CleanData() {
    while (_levelRoot && _levelRoot->childCount() > 0) {
        // One child goes per frame: three children take three frames.
        co_await eng::NextFrame{};
        // Asked again because the root or its last child may have gone during the wait.
        if (_levelRoot && _levelRoot->childCount() > 0)
            eng::Engine::Current().DestroyImmediate(_levelRoot->GetChild(0)->gameObject());
    }
}

} // namespace game
