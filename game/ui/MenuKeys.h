#pragma once

#include "engine/core/Component.h"

namespace game {

// Escape (and a gamepad's B or Start, which arrive as Escape) works the in-game menu: it closes
// the settings page when that is shown, else closes the level selection when that is shown,
// else opens the level selection as the menu's level button does. R restarts the level as the
// menu's Restart button does, when that is allowed.
class MenuKeys : public eng::Component {
    ENG_COMPONENT(MenuKeys)

public:
    void Update(float dt) override;
};

} // namespace game
