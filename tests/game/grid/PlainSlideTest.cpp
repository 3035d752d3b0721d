#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Engine.h"
#include "engine/tilemap/Tilemap.h"
#include "game/grid/GridManager.h"
#include "game/grid/ObjectManager.h"
#include "game/objects/InteractableObject.h"
#include "tests/game/objects/MapRoomFixture.h"

using namespace game;

namespace {

std::vector<std::string> AllMaps() {
    std::vector<std::string> maps;
    const std::filesystem::path root = std::filesystem::path(TD_ASSET_DIR) / "levels";
    for (const auto& file : std::filesystem::recursive_directory_iterator(root))
        if (file.path().extension() == ".tmj")
            maps.push_back(std::filesystem::relative(file.path(), TD_ASSET_DIR).replace_extension().string());
    std::sort(maps.begin(), maps.end());
    return maps;
}

class PlainSlideTest : public testsupport::MapRoomTest {};

// The planner answers a pass over plain ground without its two probes. Wherever it does, in every
// map there is, from every ground cell of every floor in every direction and on along each run,
// the probes must say the same: the own cell a plain slide that hits nothing, the next cell the
// very step the short cut made.
TEST_F(PlainSlideTest, EveryPlainPassOfEveryMap_IsWhatTheTwoProbesSay) {
    int plain = 0;
    int probed = 0;
    for (const std::string& map : AllMaps()) {
        SCOPED_TRACE(map);
        if (root) eng::Engine::Current().DestroyImmediate(root);
        Load(map.c_str());
        for (int f = 0; f < static_cast<int>(grid->floors.size()); ++f) {
            const eng::Tilemap* floor = grid->floors[static_cast<size_t>(f)].Get();
            if (!floor) continue;
            std::vector<glm::ivec3> cells;
            floor->ForEachTile([&](const glm::ivec3& cell, const eng::Tile&) { cells.push_back(cell); });
            for (const glm::ivec3& cell : cells)
                for (const Direction d : {Direction::Up, Direction::Right, Direction::Down, Direction::Left}) {
                    const glm::vec2 dir = grid->GetDirectionVector(d);
                    GridManager::PlanScope plan(*grid);
                    glm::vec2 from(floor->GetCellCenterWorld(cell));
                    for (int pass = 0; pass < 30; ++pass) {
                        ++probed;
                        PlayerMoveStep fast;
                        if (!grid->PlainSlide(from, dir, f, fast)) break;
                        ++plain;
                        const PlayerMoveStep own = grid->GetMovement(from, dir, f, 0);
                        EXPECT_TRUE(own.HasChecked && own.PlayerState == PlayerState::Alive && !own.ObjectToHit &&
                                    own.MoveType == MoveType::Slide && own.FloorIndex == f)
                            << "own cell (" << cell.x << ", " << cell.y << ") pass " << pass;
                        const PlayerMoveStep next = grid->GetMovement(from, dir, f, 1);
                        const bool same = next.TargetPosition == fast.TargetPosition &&
                                          next.ObjectToHit == fast.ObjectToHit && next.Direction == fast.Direction &&
                                          next.PlayerState == fast.PlayerState && next.MoveType == fast.MoveType &&
                                          next.FloorIndex == fast.FloorIndex && next.HasChecked == fast.HasChecked;
                        ASSERT_TRUE(same)
                            << "from (" << cell.x << ", " << cell.y << ") floor " << f << " pass " << pass
                            << ": the probe says " << next.TargetPosition.x << ", " << next.TargetPosition.y;
                        from = fast.TargetPosition;
                    }
                }
        }
    }
    // Most passes are plain, and many are not.
    EXPECT_GT(plain, 1000);
    EXPECT_GT(probed - plain, 1000);
}

} // namespace
