#pragma once

#include <glm/vec2.hpp>

#include "engine/core/Ref.h"
#include "game/grid/GameEnums.h"

namespace game {

class InteractableObject;

// One planned movement step of the player figure: made by the grid rules, played back by the
// figure. A rule with nothing to say about a cell returns a step with HasChecked false.
struct PlayerMoveStep {
    glm::vec2 TargetPosition{0.0f};
    eng::Ref<InteractableObject> ObjectToHit;
    glm::vec2 Direction{0.0f};
    game::PlayerState PlayerState = PlayerState::Alive;
    game::MoveType MoveType = MoveType::Slide;
    int FloorIndex = 0;
    bool HasChecked = false;
};

} // namespace game
