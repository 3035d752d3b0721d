#pragma once

#include <glm/vec2.hpp>

#include "game/grid/GameEnums.h"

namespace game {

// The result of one push step of a block: where it goes and how. A value, copied.
struct BlockMove {
    glm::vec2 target{0.0f};
    BlockState blockState = BlockState::Normal;
};

} // namespace game
