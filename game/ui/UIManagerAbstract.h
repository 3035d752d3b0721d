#pragma once

#include "engine/core/Component.h"

namespace game {

// What the game root drives of the interface, as it drives the level manager: initialised once
// with the scene, ticked every frame, disposed when the scene goes.
class UIManagerAbstract : public eng::Component {
public:
    virtual void Initialize() = 0;
    virtual void UpdateLogic(float deltaTime) = 0;
    virtual void Dispose() = 0;
};

} // namespace game
