#pragma once

#include "engine/core/Component.h"

namespace game {

// What the game root drives: the level flow of the game scene.
class LevelManagerAbstract : public eng::Component {
public:
    virtual void Initialize() = 0;
    virtual void UpdateLogic(float deltaTime) = 0;
    virtual void StartLevelScene() = 0;
    virtual void Dispose() = 0;
};

} // namespace game
