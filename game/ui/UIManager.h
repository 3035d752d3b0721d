#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/ConfigurableEvent.h"

namespace game {

class GameStartButton;

// The title screen's manager: a press on the start button goes to the game scene. The title
// opens with the focus on Start, so one Return (a gamepad's A) starts the game.
class UIManager : public eng::Component {
    ENG_COMPONENT(UIManager)

public:
    void Reflect(eng::FieldVisitor& f) override;
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    eng::Ref<GameStartButton> _startButton;
    eng::ConfigurableEvent _onStartGame;

private:
    void StartGame();

    int _startToken = 0;
};

} // namespace game
