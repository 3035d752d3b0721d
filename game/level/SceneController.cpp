/*
 * Keeps one controller alive across scene loads and switches scenes by the names held in its
 * reflected fields.
 */
#include "game/level/SceneController.h"

#include "engine/core/SceneManager.h"
#include "engine/data/FieldVisitor.h"
#include "game/services/AnalyticsManager.h"

namespace game {

void SceneController::Reflect(eng::FieldVisitor& f) {
    f("_startMenuSceneName", _startMenuSceneName);
    f("_gameSceneName", _gameSceneName);
    f("_endSceneName", _endSceneName);
}

void SceneController::Awake() {
    // One per process: a scene's own copy steps aside for the one already kept.
    if (instance && instance.Get() != this) {
        // The duplicate's own scene names go with it; the kept controller goes on using the ones
        // it has.
        eng::Destroy(gameObject());
        // Without this return the duplicate would take over `instance` and run the analytics
        // creation again.
        return;
    }
    instance = this;
    eng::DontDestroyOnLoad(gameObject());
    AnalyticsManager::CreateInstance();
}

void SceneController::GotoGameScene() { eng::SceneManager::LoadScene(_gameSceneName); }
void SceneController::GotoGameMenu() { eng::SceneManager::LoadScene(_startMenuSceneName); }
void SceneController::GotoEndScreen() { eng::SceneManager::LoadScene(_endSceneName); }

} // namespace game
