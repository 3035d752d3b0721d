/*
 * Turns the figure's state into a JSON object for the reports and holds the rounding they share.
 */
#include "app/PlayerReport.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tilemap/Grid.h"
#include "game/grid/GameEnums.h"
#include "game/grid/GridManager.h"
#include "game/grid/PlayerMovement.h"

namespace app {

// Widened to double first, so the scaling is not done in float precision: 1.23456 becomes 12345.6,
// then 12346, then 1.2346.
double Round(float value) { return std::round(static_cast<double>(value) * 10000.0) / 10000.0; }

nlohmann::ordered_json PlayerReport(const game::PlayerMovement* p) {
    if (!p) return nullptr;
    const glm::vec3 pos = p->transform()->position();
    // Without a grid the cell stays (0, 0), which looks the same in the report as the real origin
    // cell.
    glm::ivec3 cell(0);
    if (p->GridManager && p->GridManager->grid) cell = p->GridManager->grid->WorldToCell(pos);
    nlohmann::ordered_json inventory = nlohmann::ordered_json::array();
    for (game::CollectibleType c : p->inventory) inventory.push_back(game::ToString(c));
    return {{"position", {Round(pos.x), Round(pos.y)}},
            {"cell", {cell.x, cell.y}},
            {"floor", p->CurrentFloor()},
            {"canMove", p->CanMove},
            {"visible", p->playerVisual ? p->playerVisual->activeInHierarchy() : true},
            {"inventory", inventory}};
}

} // namespace app
