#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Log.h"
#include "engine/tilemap/Tilemap.h"
#include "game/grid/GridManager.h"
#include "game/objects/InteractableObject.h"
#include "game/objects/Lava.h"
#include "tests/game/grid/GridStandIns.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/LevelSketch.h"

using namespace game;
using testsupport::LevelSketch;

namespace {

class ObjectDisplacementTest : public testsupport::EngineTest {};

// Sketch letters for the push cases: B the pushed block, X any other object, S a sink pad,
// K an object of kind PushableBlock standing on the floor below.
void AddPushLetters(LevelSketch& sketch) {
    sketch.Letter('B', testsupport::MovingBlockAt());
    sketch.Letter('X', LevelSketch::Plain(PlayerState::Stop));
    sketch.Letter('S', testsupport::SinkPadAt());
    sketch.Letter('K', LevelSketch::Plain(PlayerState::Stop, InteractableType::PushableBlock));
}

TEST_F(ObjectDisplacementTest, Push_ResolvesWhereTheBlockGoesAndWhatHappensThere) {
    struct Case {
        const char* name;
        std::vector<std::vector<std::string>> floors; // floor 0 first
        int blockFloor;
        glm::ivec2 dir;
        glm::ivec2 targetCell;
        int targetLayer; // whose cell centre the target is
        BlockState state;
        bool mirrored = false;
        std::function<void(LevelSketch&)> before = {};
        std::function<void(LevelSketch&)> after = {};
    };
    const std::vector<Case> cases = {
        {"free ground", {{".B.."}}, 0, {1, 0}, {2, 0}, 0, BlockState::Normal},
        {"a wall", {{".B#"}}, 0, {1, 0}, {1, 0}, 0, BlockState::NoMove},
        {"a wall on a child wall layer",
         {{".B."}},
         0,
         {1, 0},
         {1, 0},
         0,
         BlockState::NoMove,
         false,
         [](LevelSketch& s) { s.WallChild(0, {"  #"}); }},
        {"another object", {{".BX"}}, 0, {1, 0}, {1, 0}, 0, BlockState::NoMove},
        // Lava under the block's own cell does not sink it when it hops onto a pad.
        {"a sink pad",
         {{".BS"}},
         0,
         {1, 0},
         {2, 0},
         0,
         BlockState::Bounce,
         false,
         {},
         [](LevelSketch& s) {
             s.LavaLayer(0).SetTile({1, 0, 0}, {});
         }},
        {"lava", {{".B~"}}, 0, {1, 0}, {2, 0}, 0, BlockState::Lava},
        {"over floor 1's edge onto ground below",
         {{"...", "..."}, {".B ", "   "}},
         1,
         {1, 0},
         {2, 0},
         1,
         BlockState::Fall},
        {"over an edge with nothing below", {{"...", ".. "}, {".B ", "   "}}, 1, {1, 0}, {2, 0}, 1, BlockState::Normal},
        {"over an edge onto a pushable below",
         {{"...", "..K"}, {".B ", "   "}},
         1,
         {1, 0},
         {2, 1},
         1,
         BlockState::Normal},
        {"diagonal goes straight", {{"...", ".B."}}, 0, {1, 1}, {1, 1}, 0, BlockState::Normal},
        {"mirrored", {{".B."}}, 0, {1, 0}, {0, 0}, 0, BlockState::Normal, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LevelSketch sketch;
        for (const auto& rows : c.floors) sketch.Floor(rows);
        AddPushLetters(sketch);
        if (c.mirrored) sketch.Mirrored();
        if (c.before) c.before(sketch);
        sketch.Build();
        if (c.after) c.after(sketch);
        InteractableObject* block = sketch.Find('B');
        ASSERT_NE(block, nullptr);
        ASSERT_EQ(block->CurrentFloor, c.blockFloor);

        const BlockMove move =
            sketch.grid().GetDirectionPosForObject(glm::vec2(block->transform()->position()), c.dir, *block);
        const glm::vec2 target = sketch.Center(c.targetCell.x, c.targetCell.y, c.targetLayer);
        EXPECT_NEAR(move.target.x, target.x, 1e-5);
        EXPECT_NEAR(move.target.y, target.y, 1e-5);
        EXPECT_EQ(move.blockState, c.state) << ToString(move.blockState);
    }
}

TEST_F(ObjectDisplacementTest, PushOverAnEdge_SaysSoInTheLog) {
    LevelSketch sketch;
    sketch.Floor({"...", "..."});
    sketch.Floor({".B ", "   "});
    AddPushLetters(sketch);
    sketch.Build();
    eng::LogCapture log;
    InteractableObject* block = sketch.Find('B');
    sketch.grid().GetDirectionPosForObject(glm::vec2(block->transform()->position()), {1, 0}, *block);
    EXPECT_TRUE(log.Contains("Pushing the block down"));
    EXPECT_TRUE(log.Contains("Changing floor"));
}

TEST_F(ObjectDisplacementTest, PushOntoLava_RemembersTheLava) {
    LevelSketch sketch;
    sketch.Floor({".B~"});
    AddPushLetters(sketch);
    sketch.Build();
    InteractableObject* block = sketch.Find('B');
    // The returned move is ignored here; what counts is that the query stores the lava it hit in
    // the grid.
    sketch.grid().GetDirectionPosForObject(glm::vec2(block->transform()->position()), {1, 0}, *block);
    EXPECT_EQ(sketch.grid().tempObject(), &sketch.LavaOf(0));
}

TEST_F(ObjectDisplacementTest, IsMoveToNextFloor_TruncatesTowardsZero) {
    LevelSketch sketch;
    sketch.Floor({"...", "   "}); // ground on row 1 only
    sketch.Build();
    struct Case {
        glm::vec3 target;
        bool off;
    };
    const std::vector<Case> cases = {
        {{2.7f, 1.2f, 0}, false},
        {{2.7f, 0.5f, 0}, true},
        {{-0.5f, 1.9f, 0}, false}, // x truncates to 0, where floor() would give -1
        {{3.1f, 1.0f, 0}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.target.x << ", " << c.target.y);
        EXPECT_EQ(sketch.grid().IsMoveToNextFloor(c.target, 0), c.off);
    }
    sketch.FloorLayer(0).SetTile({2, 0, 0}, {});
    // (2.7, -0.5) is cell (2, 0), not (2, -1).
    EXPECT_FALSE(sketch.grid().IsMoveToNextFloor({2.7f, -0.5f, 0.0f}, 0));
}

TEST_F(ObjectDisplacementTest, CheckForWall_LooksOnlyAtTheFloorsOwnWallLayer) {
    LevelSketch sketch;
    sketch.Floor({"...#."});
    sketch.WallChild(0, {".#..."});
    sketch.Build();
    GridManager& grid = sketch.grid();
    const glm::vec2 at = sketch.Center(2, 0);
    struct Case {
        glm::vec2 dir;
        bool wall;
    };
    const std::vector<Case> cases = {
        {{1, 0}, true},       {{-1, 0}, false}, // the child layer's wall does not count here
        {{0.5f, 0}, false},                     // half rounds to even: no step
        {{1.5f, 0}, false},                     // two cells ahead
        {{0.6f, 0.4f}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dir.x << ", " << c.dir.y);
        EXPECT_EQ(grid.CheckForWall(at, c.dir, 0), c.wall);
    }
    grid.walls.clear();
    EXPECT_FALSE(grid.CheckForWall(at, {1, 0}, 0));
}

TEST_F(ObjectDisplacementTest, CheckForLava_FindsLavaOneStepAheadOnFloorsThatHaveALayer) {
    LevelSketch sketch;
    sketch.Floor({".~"});
    sketch.Build();
    GridManager& grid = sketch.grid();
    EXPECT_TRUE(grid.CheckForLava(sketch.Center(0, 0), {1, 0}, 0));
    EXPECT_EQ(grid.tempObject(), &sketch.LavaOf(0));
    EXPECT_FALSE(grid.CheckForLava(sketch.Center(0, 0), {0, 1}, 0));
    EXPECT_FALSE(grid.CheckForLava(sketch.Center(0, 0), {1, 0}, 1));
}

// The cell is found by rounding down, and then half a cell is added: x -0.2 lies in cell -1, whose
// centre is -0.5. Truncation would give 0.5 instead.
TEST_F(ObjectDisplacementTest, GetCellPos_SnapsToTheCellCentre) {
    LevelSketch sketch;
    sketch.Floor({"..."});
    sketch.Build();
    EXPECT_EQ(sketch.grid().GetCellPos({1.2f, 0.7f}), glm::vec2(1.5f, 0.5f));
    EXPECT_EQ(sketch.grid().GetCellPos({-0.2f, 0.0f}), glm::vec2(-0.5f, 0.5f));
}

} // namespace
