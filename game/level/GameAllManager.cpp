#include "game/level/GameAllManager.h"

#include "engine/core/Time.h"
#include "engine/data/FieldVisitor.h"
#include "engine/services/Services.h"
#include "game/core/DebugHelper.h"
#include "game/level/LevelManagerAbstract.h"
#include "game/services/AdvertiseManager.h"
#include "game/services/RemoteManager.h"
#include "game/ui/UIManagerAbstract.h"

namespace game {

void GameAllManager::Reflect(eng::FieldVisitor& f) {
    f("_levelManager", _levelManager);
    f("_uiManager", _uiManager);
}

void GameAllManager::Awake() {
    eng::Time::SetTargetFrameRate(kTargetFrameRate);
    // The level manager first: the UI reads the level count from the catalogue it sets up.
    if (_levelManager)
        _levelManager->Initialize();
    else
        DebugHelper::Error("GameAllManager has no level manager", gameObject());
    if (_uiManager)
        _uiManager->Initialize();
    else
        DebugHelper::Error("GameAllManager has no UI manager", gameObject());
    RemoteManager::CreateInstance();
}

void GameAllManager::Start() {
    AdvertiseManager::CreateInstance();
    if (_levelManager) _levelManager->StartLevelScene();
}

void GameAllManager::Update(float dt) {
    if (_levelManager) _levelManager->UpdateLogic(dt);
    if (_uiManager) _uiManager->UpdateLogic(dt);
    AdvertiseManager::instance().Update(dt);
    // The services count real time: a local ad runs out even while the game is paused.
    eng::Services::Update(eng::Time::unscaledDeltaTime());
}

void GameAllManager::OnDestroy() {
    if (_levelManager) _levelManager->Dispose();
    if (_uiManager) _uiManager->Dispose();
    AdvertiseManager::DestroyInstance();
}

} // namespace game
