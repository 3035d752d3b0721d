#pragma once

#include <string>

#include "game/core/SingletonBase.h"

namespace game {

// Switches between the title ("GameStart"), the game ("LevelScene") and the end screen
// ("EndScreen"). Its creation starts the analytics session.
class SceneController : public SingletonBase<SceneController> {
    ENG_COMPONENT(SceneController)

public:
    void Reflect(eng::FieldVisitor& f) override;
    void Awake() override;

    // Each replaces the current scene at the start of the next frame.
    void GotoGameScene();
    void GotoGameMenu();
    void GotoEndScreen();

    std::string _startMenuSceneName = "GameStart";
    std::string _gameSceneName = "LevelScene";
    std::string _endSceneName = "EndScreen";
};

} // namespace game
