#include "game/ui/UIManager.h"

#include "engine/data/FieldVisitor.h"
#include "engine/ui/Navigation.h"
#include "game/level/SceneController.h"
#include "game/ui/GameStartButton.h"

namespace game {

void UIManager::Reflect(eng::FieldVisitor& f) {
    f("_startButton", _startButton);
    f("_onStartGame", _onStartGame);
}

void UIManager::Awake() {
    if (GameStartButton* start = _startButton.Get())
        _startToken = start->OnPointerDownEvent.AddListener([this] { StartGame(); });
}

void UIManager::Start() {
    if (GameStartButton* start = _startButton.Get()) eng::Navigation::SetFocus(start->gameObject());
}

void UIManager::OnDestroy() {
    // The token from Awake names the listener to remove, whose lambda holds `this`.
    if (GameStartButton* start = _startButton.Get()) start->OnPointerDownEvent.RemoveListener(_startToken);
    _startToken = 0;
}

void UIManager::StartGame() {
    // The configured event runs before the scene change is requested.
    _onStartGame.Invoke();
    SceneController::Instance()->GotoGameScene();
}

} // namespace game
