#pragma once

#include <nlohmann/json.hpp>

namespace game {
class PlayerMovement;
}

namespace app {

// The figure as the commands print it: position, cell, floor, whether it may move, whether it
// is shown, what it carries. Null for no figure.
nlohmann::ordered_json PlayerReport(const game::PlayerMovement* player);

// Four decimals are plenty for cell centres and keep the output stable.
double Round(float value);

} // namespace app
