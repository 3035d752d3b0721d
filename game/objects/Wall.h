#pragma once

#include "game/objects/InteractableObject.h"

namespace game {

// The component on a floor's wall tile layer: the grid asks it for the step when the figure
// meets a wall tile. The scene gives it the kind Wall, so it takes no draw order and no effect.
class Wall : public InteractableObject {
    ENG_COMPONENT(Wall)
};

} // namespace game
