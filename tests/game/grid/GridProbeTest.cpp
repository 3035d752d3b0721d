#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/tilemap/Grid.h"
#include "engine/tilemap/Tilemap.h"
#include "game/grid/GridManager.h"
#include "game/grid/ObjectManager.h"
#include "game/grid/PlayerMovement.h"
#include "game/objects/IStandOn.h"
#include "game/objects/InteractableObject.h"
#include "game/objects/Lava.h"
#include "game/objects/Wall.h"
#include "tests/game/grid/GridStandIns.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/LevelSketch.h"

using namespace game;
using testsupport::LevelSketch;

namespace {

class GridProbeTest : public testsupport::EngineTest {
protected:
    // Takes the cell's centre as it lies at the moment of the call, so a test may move or scale
    // the grid between probes. One floor number serves both for the start position and for the
    // floor asked about; tests where the two differ call GetMovement themselves.
    PlayerMoveStep Probe(int x, int y, int floor, Direction dir, int k = 1) {
        return room.grid().GetMovement(room.Center(x, y, floor), dir, floor, k);
    }

    // Positions pass through float transforms and are compared within 1e-5. The object is compared
    // by address, so a nullptr here demands that nothing was met, not merely that it does not
    // matter.
    void ExpectStep(const PlayerMoveStep& step, glm::vec2 target, PlayerState state, MoveType moveType, int floor,
                    const InteractableObject* object) {
        EXPECT_TRUE(step.HasChecked);
        EXPECT_NEAR(step.TargetPosition.x, target.x, 1e-5);
        EXPECT_NEAR(step.TargetPosition.y, target.y, 1e-5);
        EXPECT_EQ(step.PlayerState, state) << ToString(step.PlayerState);
        EXPECT_EQ(step.MoveType, moveType);
        EXPECT_EQ(step.FloorIndex, floor);
        EXPECT_EQ(step.ObjectToHit.Get(), object);
    }

    // Still empty when a test begins: floors and letters are drawn first, then Build makes the
    // objects. Tests that run through a table of rooms make a sketch for each row instead, so no
    // triggered object carries over.
    LevelSketch room;
};

TEST_F(GridProbeTest, WallAhead_StopsOnTheCellBeforeIt) {
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        bool mirrored;
        glm::ivec2 from;
        Direction dir;
        glm::ivec2 stop;
    };
    const std::vector<Case> cases = {
        {"right, wall next to the figure", {".#"}, false, {0, 0}, Direction::Right, {0, 0}},
        {"up", {"#", "."}, false, {0, 0}, Direction::Up, {0, 0}},
        // Mirrored, cell x runs against world x: the stop cell is T.x + 1, world-left of the wall.
        {"mirrored right", {"#."}, true, {1, 0}, Direction::Right, {1, 0}},
        {"mirrored left", {".#"}, true, {0, 0}, Direction::Left, {0, 0}},
        {"mirrored down is not mirrored", {".", "#"}, true, {0, 1}, Direction::Down, {0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LevelSketch sketch;
        sketch.Floor(c.rows);
        if (c.mirrored) sketch.Mirrored();
        sketch.Build();
        const PlayerMoveStep step = sketch.grid().GetMovement(sketch.Center(c.from.x, c.from.y), c.dir, 0, 1);
        ExpectStep(step, sketch.Center(c.stop.x, c.stop.y), PlayerState::Stop, MoveType::Slide, 0, &sketch.WallOf(0));
        EXPECT_EQ(step.Direction, sketch.grid().GetDirectionVector(c.dir));
    }
}

TEST_F(GridProbeTest, Corridor_SlidesCellByCellUntilTheWall) {
    room.Floor({".....#"});
    room.Build();
    std::vector<PlayerMoveStep> steps;
    glm::vec2 from = room.Center(0, 0);
    for (int pass = 0; pass < 10; ++pass) {
        steps.push_back(room.grid().GetMovement(from, Direction::Right, 0, 1));
        from = steps.back().TargetPosition;
        if (steps.back().PlayerState == PlayerState::Stop) break;
    }
    ASSERT_EQ(steps.size(), 5u);
    for (int i = 0; i < 4; ++i)
        ExpectStep(steps[i], room.Center(i + 1, 0), PlayerState::Alive, MoveType::Slide, 0, nullptr);
    // The wall's step is a move of length zero.
    ExpectStep(steps[4], room.Center(4, 0), PlayerState::Stop, MoveType::Slide, 0, &room.WallOf(0));
}

TEST_F(GridProbeTest, MovedScaledGridWithAnOffsetLayer_ProbesInTheLayersCells) {
    room.Floor({"...#"});
    room.Build();
    // The room is changed after Build, and the centres are asked for after that, so start and
    // expected target both follow the new placement while the cell numbers stay the same.
    eng::Transform* lattice = room.grid().transform();
    lattice->SetLocalPosition({10.0f, -3.0f, 0.0f});
    lattice->SetLocalScale({2.0f, 2.0f, 1.0f});
    // The offset sits on the floor layer, not on the grid. A probe that worked out its target from
    // the grid alone would miss the layer's centres by this shift.
    room.FloorLayer(0).transform()->SetLocalPosition({0.25f, 0.0f, 0.0f});

    ExpectStep(Probe(0, 0, 0, Direction::Right), room.Center(1, 0), PlayerState::Alive, MoveType::Slide, 0, nullptr);
    ExpectStep(Probe(2, 0, 0, Direction::Right), room.Center(2, 0), PlayerState::Stop, MoveType::Slide, 0,
               &room.WallOf(0));
}

TEST_F(GridProbeTest, ChangesBetweenProbes_AreSeenByTheNextProbe) {
    // Probes keep the grid's mapping between them; each change below must still reach the next.
    struct Change {
        const char* name;
        std::function<void(LevelSketch&)> apply;
    };
    const std::vector<Change> changes = {
        {"grid moved",
         [](LevelSketch& s) {
             s.grid().transform()->SetLocalPosition({4.0f, 1.0f, 0.0f});
         }},
        {"grid scaled",
         [](LevelSketch& s) {
             s.grid().transform()->SetLocalScale({2.0f, 2.0f, 1.0f});
         }},
        {"floor layer moved",
         [](LevelSketch& s) {
             s.FloorLayer(0).transform()->SetLocalPosition({0.25f, 0.0f, 0.0f});
         }},
        {"cells resized",
         [](LevelSketch& s) {
             s.grid().grid->cellSize = {2.0f, 2.0f, 0.0f};
         }},
        {"grid's parent moved",
         [](LevelSketch& s) {
             if (eng::Transform* above = s.grid().transform()->parent()) above->SetLocalPosition({-3.0f, 2.0f, 0.0f});
         }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        LevelSketch sketch;
        sketch.Floor({"...#"});
        sketch.Build();
        sketch.grid().GetMovement(sketch.Center(0, 0), Direction::Right, 0, 1);
        change.apply(sketch);
        ExpectStep(sketch.grid().GetMovement(sketch.Center(0, 0), Direction::Right, 0, 1), sketch.Center(1, 0),
                   PlayerState::Alive, MoveType::Slide, 0, nullptr);
        ExpectStep(sketch.grid().GetMovement(sketch.Center(2, 0), Direction::Right, 0, 1), sketch.Center(2, 0),
                   PlayerState::Stop, MoveType::Slide, 0, &sketch.WallOf(0));
    }
}

TEST_F(GridProbeTest, RotatedGrid_ProbesInItsTurnedCells) {
    room.Floor({"...#"});
    room.Build();
    // A quarter turn: the grid's +x runs along world +y.
    room.grid().transform()->SetLocalRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0.0f, 0.0f, 1.0f)));
    // World up is now the cells' +x, so the figure goes from (0, 0) to (1, 0). Taken along the
    // cells' own axes the swipe would look at (0, 1), where this room has no ground.
    ExpectStep(Probe(0, 0, 0, Direction::Up), room.Center(1, 0), PlayerState::Alive, MoveType::Slide, 0, nullptr);
}

TEST_F(GridProbeTest, PlanScope_ReadsTheRoomOnceAndSeesTileChangesByTheNextPlan) {
    room.Floor({"...."});
    room.Build();
    {
        // The braces end this plan before the tiles below are changed, and the next plan is opened
        // after the changes, so the two never overlap.
        GridManager::PlanScope plan(room.grid());
        ExpectStep(Probe(0, 0, 0, Direction::Right), room.Center(1, 0), PlayerState::Alive, MoveType::Slide, 0,
                   nullptr);
        // The last argument is the number of cells to look ahead. With 0 the probe examines the
        // cell the figure is on, so from (1, 0) the target is (1, 0) again; the default of 1 would
        // give (2, 0).
        ExpectStep(Probe(1, 0, 0, Direction::Right, 0), room.Center(1, 0), PlayerState::Alive, MoveType::Slide, 0,
                   nullptr);
    }
    // Between plans the layers may change without any transform moving.
    room.WallLayer(0).SetTile({1, 0, 0}, {});
    room.LavaLayer(0).SetTile({2, 0, 0}, {});
    GridManager::PlanScope plan(room.grid());
    ExpectStep(Probe(0, 0, 0, Direction::Right), room.Center(0, 0), PlayerState::Stop, MoveType::Slide, 0,
               &room.WallOf(0));
    // The start cell (1, 0) holds a wall by now, which does not matter: the probe examines the
    // cell ahead, (2, 0), and finds the new lava there.
    EXPECT_EQ(Probe(1, 0, 0, Direction::Right).PlayerState, PlayerState::InLava);
}

TEST_F(GridProbeTest, ObjectAhead_GivesItsOwnStepAndBecomesTriggered) {
    room.Floor({"..A..S"});
    room.Letter('A', LevelSketch::Plain(PlayerState::Alive, InteractableType::Normal, MoveType::Jump));
    room.Letter('S', LevelSketch::Plain(PlayerState::Stop));
    room.Build();
    InteractableObject* alive = room.Find('A');
    InteractableObject* stop = room.Find('S');

    eng::LogCapture log;
    // The object's state decides where the figure ends. A is Alive, so the target is its own cell
    // (2, 0), reached by the jump it asks for; S at (5, 0) says Stop, so that figure stays on (4,
    // 0).
    ExpectStep(Probe(1, 0, 0, Direction::Right), room.Center(2, 0), PlayerState::Alive, MoveType::Jump, 0, alive);
    EXPECT_TRUE(alive->IsTriggered());
    EXPECT_TRUE(log.Contains("I did get an object!"));
    // Objects made from a letter are named by the letter and their cell, here A at (2, 0).
    EXPECT_TRUE(log.Contains("And I hit the object A_2_0 (Normal)"));
    ExpectStep(Probe(4, 0, 0, Direction::Right), room.Center(4, 0), PlayerState::Stop, MoveType::Slide, 0, stop);

    // Asked again before a hit or reset, the object hides: the floor rule decides.
    ExpectStep(Probe(1, 0, 0, Direction::Right), room.Center(2, 0), PlayerState::Alive, MoveType::Slide, 0, nullptr);
    EXPECT_TRUE(log.Contains("FindNotTriggeredObject is triggered  A_2_0"));
}

TEST_F(GridProbeTest, TriggeredObject_LeavesTheCellToWallLavaAndFloorRules) {
    room.Floor({".A~."});
    room.Letter('A', LevelSketch::Plain(PlayerState::Stop));
    room.Build();
    // An object standing on lava: once triggered, the lava under it counts.
    InteractableObject* onLava = room.Place(2, 0, 0, LevelSketch::Plain(PlayerState::Stop), "OnLava");
    // Asking an object for its move is what triggers it. Doing so by hand puts both objects past
    // their first answer before any probe runs.
    for (InteractableObject* object : {room.Find('A'), onLava}) object->GetPlayerMove({1, 0});

    // Had A not been triggered, its Stop would keep the figure on (0, 0) and A would be reported
    // as the object.
    ExpectStep(Probe(0, 0, 0, Direction::Right), room.Center(1, 0), PlayerState::Alive, MoveType::Slide, 0, nullptr);
    ExpectStep(Probe(1, 0, 0, Direction::Right), room.Center(2, 0), PlayerState::InLava, MoveType::Slide, 0,
               &room.LavaOf(0));
}

TEST_F(GridProbeTest, TriggeredFence_PassesToItsOtherObject) {
    room.Floor({".F."});
    room.Letter('F', testsupport::FenceAt());
    room.Build();
    // The cast is unchecked. It holds because FenceAt, registered for this letter, creates a
    // StandInFence and nothing else.
    auto* fence = static_cast<testsupport::StandInFence*>(room.Find('F'));
    InteractableObject* coin = room.Place(1, 0, 0, LevelSketch::Plain(PlayerState::Alive), "Coin");
    fence->other = coin;

    // Untriggered, the fence wins the cell over the coin: it is Stuck.
    ExpectStep(Probe(0, 0, 0, Direction::Right), room.Center(0, 0), PlayerState::Stuck, MoveType::Slide, 0, fence);
    eng::LogCapture log;
    // The probe before this one triggered the fence. The same question now passes through the
    // fence's link to the coin, whose Alive lets the figure onto (1, 0).
    ExpectStep(Probe(0, 0, 0, Direction::Right), room.Center(1, 0), PlayerState::Alive, MoveType::Slide, 0, coin);
    EXPECT_TRUE(log.Contains("FindNotTriggeredObject is triggered  F_1_0"));
    EXPECT_TRUE(log.Contains("FindNotTriggeredObject not triggered  Coin"));
}

// Both fences are triggered and each names the other, a ring that a search following the links
// without a limit would never leave. The probe must give up on the pair and fall back to the
// ground at (1, 0), which is an ordinary slide.
TEST_F(GridProbeTest, TriggeredFencesPointingAtEachOther_DoNotHoldTheProbe) {
    room.Floor({".F."});
    room.Letter('F', testsupport::FenceAt());
    room.Build();
    auto* first = static_cast<testsupport::StandInFence*>(room.Find('F'));
    auto* second = static_cast<testsupport::StandInFence*>(room.Place(1, 0, 0, testsupport::FenceAt(), "Fence2"));
    first->other = second;
    second->other = first;
    first->GetPlayerMove({1, 0});
    second->GetPlayerMove({1, 0});

    ExpectStep(Probe(0, 0, 0, Direction::Right), room.Center(1, 0), PlayerState::Alive, MoveType::Slide, 0, nullptr);
}

TEST_F(GridProbeTest, BiggerObject_StopsTheFigureOneCellShortWhateverItsState) {
    room.Floor({"......"});
    room.Build();
    auto bigger = [](eng::GameObject& object) {
        InteractableObject* made = LevelSketch::Plain(PlayerState::Alive)(object);
        made->IsBigger = true;
        eng::GameObject* extra = eng::GameObject::Create("Extra", object.transform());
        extra->transform()->SetLocalPosition({1.0f, 0.0f, 0.0f});
        made->Positions.emplace_back(extra->transform());
        return made;
    };
    InteractableObject* big = room.Place(2, 0, 0, bigger, "Big"); // covers (2, 0) and (3, 0)

    ExpectStep(Probe(1, 0, 0, Direction::Right), room.Center(1, 0), PlayerState::Alive, MoveType::Slide, 0, big);
    big->RestInteractable();
    // Met at its extra cell from the other side.
    ExpectStep(Probe(4, 0, 0, Direction::Left), room.Center(4, 0), PlayerState::Alive, MoveType::Slide, 0, big);
}

TEST_F(GridProbeTest, LavaAhead_EndsInLavaOnTheLavaCell) {
    room.Floor({".~"});
    room.Build();
    eng::LogCapture log;
    const PlayerMoveStep step = Probe(0, 0, 0, Direction::Right);
    ExpectStep(step, room.Center(1, 0), PlayerState::InLava, MoveType::Slide, 0, &room.LavaOf(0));
    // Apart from the returned step, the probe leaves traces in the grid itself: it keeps the lava
    // as its temporary object and notes that the figure is dying.
    EXPECT_EQ(room.grid().tempObject(), &room.LavaOf(0));
    EXPECT_TRUE(room.grid().playerIsDying());
    EXPECT_TRUE(log.Contains("There is lava!"));
}

TEST_F(GridProbeTest, ChildWallLayer_CountsOnlyWhileActive) {
    for (bool active : {true, false}) {
        SCOPED_TRACE(active);
        LevelSketch sketch;
        sketch.Floor({"...."});
        // The wall mark is the third character, so it stands on (2, 0), above ground that the
        // floor has drawn there. With the layer inactive that ground is what the probe finds.
        sketch.WallChild(0, {"  # "}, active);
        sketch.Build();
        // A hit on the child layer is reported as the wall component of its floor, the same object
        // a tile on the main wall layer would give.
        const PlayerMoveStep step = sketch.grid().GetMovement(sketch.Center(1, 0), Direction::Right, 0, 1);
        if (active)
            ExpectStep(step, sketch.Center(1, 0), PlayerState::Stop, MoveType::Slide, 0, &sketch.WallOf(0));
        else
            ExpectStep(step, sketch.Center(2, 0), PlayerState::Alive, MoveType::Slide, 0, nullptr);
    }
}

// --- the floor rule: edges, holes and the floor below ---

TEST_F(GridProbeTest, SidewaysOffAnEdge_JumpsDiagonallyToTheFloorBelow) {
    room.Floor({"......", // floor 0
                "......", "......"});
    room.Floor({".....", // floor 1: (5, 2) is open
                "     ", "     "});
    room.Build();
    // The nested probe starts at (4, 2) on floor 0 and looks at (5, 1).
    const PlayerMoveStep step = Probe(4, 2, 1, Direction::Right);
    ExpectStep(step, room.Center(5, 1, 0), PlayerState::Alive, MoveType::Jump, 0, nullptr);
    EXPECT_EQ(step.Direction, glm::vec2(1.0f, -1.0f));
}

TEST_F(GridProbeTest, MirroredSidewaysFall_UsesTheSwipesWorldXUnmirrored) {
    // Kept as the levels have it: the fall cell is T.x - 1 in cells even though a world-right
    // swipe runs towards lower cell x here, so the figure lands two cells from its column.
    room.Floor({"......", "......", "......"});
    room.Floor({".....", "     ", "     "});
    room.Mirrored();
    room.Build();
    room.FloorLayer(1).RemoveTile({3, 2, 0});
    const PlayerMoveStep step = Probe(4, 2, 1, Direction::Right);
    ExpectStep(step, room.Center(1, 1, 0), PlayerState::Alive, MoveType::Jump, 0, nullptr);
}

TEST_F(GridProbeTest, StraightDownOffAnEdge) {
    struct Case {
        const char* name;
        std::vector<std::string> below; // floor 0
        glm::ivec2 target;
        int targetFloor;
        PlayerState state;
    };
    const std::vector<Case> cases = {
        {"ground below: falls to floor 0", {".", "."}, {0, 0}, 0, PlayerState::Falling},
        {"a wall below: hops onto it and stays up", {".", "#"}, {0, 0}, 1, PlayerState::Alive},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LevelSketch sketch;
        sketch.Floor(c.below);
        sketch.Floor({".", " "});
        sketch.Build();
        const PlayerMoveStep step = sketch.grid().GetMovement(sketch.Center(0, 1, 1), Direction::Down, 1, 1);
        ExpectStep(step, sketch.Center(c.target.x, c.target.y, c.targetFloor), c.state, MoveType::Jump, c.targetFloor,
                   nullptr);
        EXPECT_EQ(step.Direction, glm::vec2(0.0f, -1.0f));
    }
}

TEST_F(GridProbeTest, BlockBelowTheLandingCell_IsJumpedOntoFromTheUpperFloor) {
    room.Floor({"..", ".B"});
    room.Floor({". ", "  "});
    room.Letter('B', testsupport::MovingBlockAt());
    room.Build();
    const PlayerMoveStep step = Probe(0, 1, 1, Direction::Right);
    ExpectStep(step, room.Center(1, 0, 0), PlayerState::Alive, MoveType::Jump, 1, nullptr);
    EXPECT_EQ(step.Direction, glm::vec2(1.0f, -1.0f));
}

// The planner's short cut for a pass over plain ground must leave every other pass to the probes.
TEST_F(GridProbeTest, PlainSlide_LeavesEveryCellThatHoldsSomethingToTheProbes) {
    struct Case {
        const char* name;
        std::vector<std::string> below; // floor 0
        std::vector<std::string> above; // floor 1; empty for a one-floor room
        int floor;
        bool plain;
        bool mirrored = false; // then cell x + 1 lies to the world's left
    };
    const std::vector<Case> cases = {
        {"ground on", {"..."}, {}, 0, true},
        {"ground on in a mirrored room", {"..."}, {}, 0, true, true},
        {"an object on the own cell", {"S.."}, {}, 0, false},
        {"an object ahead", {".S."}, {}, 0, false},
        {"a wall ahead", {".#."}, {}, 0, false},
        {"lava ahead", {".~."}, {}, 0, false},
        {"no ground ahead", {". ."}, {}, 0, false},
        {"upper floor over ground", {"..."}, {"..."}, 1, true},
        {"upper floor over a block: the floor rule lifts the figure", {"B.."}, {"..."}, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LevelSketch sketch;
        sketch.Floor(c.below);
        if (!c.above.empty()) sketch.Floor(c.above);
        if (c.mirrored) sketch.Mirrored();
        sketch.Letter('S', LevelSketch::Plain(PlayerState::Stop));
        sketch.Letter('B', testsupport::MovingBlockAt());
        sketch.Build();
        GridManager::PlanScope plan(sketch.grid());
        const glm::vec2 dir = sketch.grid().GetDirectionVector(c.mirrored ? Direction::Left : Direction::Right);
        PlayerMoveStep step;
        EXPECT_EQ(sketch.grid().PlainSlide(sketch.Center(0, 0, c.floor), dir, c.floor, step), c.plain);
        if (!c.plain) {
            EXPECT_FALSE(step.HasChecked) << "a refused pass leaves the step alone";
            continue;
        }
        ExpectStep(step, sketch.Center(1, 0, c.floor), PlayerState::Alive, MoveType::Slide, c.floor, nullptr);
        // On from the centre it made, whose cell it knows without converting.
        PlayerMoveStep on;
        EXPECT_TRUE(sketch.grid().PlainSlide(step.TargetPosition, dir, c.floor, on));
        ExpectStep(on, sketch.Center(2, 0, c.floor), PlayerState::Alive, MoveType::Slide, c.floor, nullptr);
    }
}

TEST_F(GridProbeTest, PushableKindThatIsNotABlockBelow_HoldsTheFigureUpAndIsHit) {
    room.Floor({"..", ".P"});
    room.Floor({". ", "  "});
    room.Letter('P', LevelSketch::Plain(PlayerState::Stop, InteractableType::PushableBlock));
    room.Build();
    const PlayerMoveStep step = Probe(0, 1, 1, Direction::Right);
    ExpectStep(step, room.Center(1, 1, 1), PlayerState::Alive, MoveType::Jump, 1, room.Find('P'));
}

TEST_F(GridProbeTest, StandingOnABlock_LiftsOrDropsTheFigureOneRow) {
    // The figure stands on the block at (1, 0) of floor 0 and counts as on floor 1.
    room.Floor({"...", ".B."});
    room.Floor({"  .", "  ."});
    room.Letter('B', testsupport::MovingBlockAt());
    room.Build();
    const glm::vec2 onBlock = room.Center(1, 0, 0);

    // Ground ahead on floor 1: the target is one row higher than the examined cell.
    ExpectStep(room.grid().GetMovement(onBlock, Direction::Right, 1, 1), room.Center(2, 1, 1), PlayerState::Alive,
               MoveType::Slide, 1, nullptr);

    // No ground ahead but ground one row up: jumps from the block back onto floor 1.
    room.FloorLayer(1).RemoveTile({2, 0, 0});
    ExpectStep(room.grid().GetMovement(onBlock, Direction::Right, 1, 1), room.Center(2, 1, 1), PlayerState::Alive,
               MoveType::Jump, 1, nullptr);
}

// --- probes that cannot be answered ---

TEST_F(GridProbeTest, HoleInFloorZero_StopsAtTheStartCellInsteadOfFallingForever) {
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        glm::ivec2 from;
        Direction dir;
    };
    // Neither start has ground in the cell ahead, and floor 0 has no floor beneath it that could
    // catch the figure.
    const std::vector<Case> cases = {
        {"up into nothing", {" ", "."}, {0, 0}, Direction::Up},
        {"right into nothing, nothing below either", {". "}, {0, 0}, Direction::Right},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LevelSketch sketch;
        sketch.Floor(c.rows);
        sketch.Build();
        eng::LogCapture log;
        const PlayerMoveStep step = sketch.grid().GetMovement(sketch.Center(c.from.x, c.from.y), c.dir, 0, 1);
        // A hole still counts as answered: the step is checked and ends the move where it began. A
        // floor outside the level, by contrast, leaves the step unchecked.
        EXPECT_TRUE(step.HasChecked);
        EXPECT_EQ(step.PlayerState, PlayerState::Stop);
        EXPECT_EQ(step.TargetPosition, sketch.Center(c.from.x, c.from.y));
        EXPECT_EQ(step.FloorIndex, 0);
        EXPECT_FALSE(step.ObjectToHit);
        // One message, not several, shows that the search gave up at once and did not repeat
        // itself on ever lower floors.
        EXPECT_EQ(log.Count("Nothing holds the figure"), 1);
    }
}

TEST_F(GridProbeTest, FloorBeyondTheLevel_GivesAnUncheckedStepAndSaysWhy) {
    room.Floor({".."});
    room.Build();
    // The level has floor 0 and no other. 5 lies past the end and -1 before the start, and both
    // have to be caught before they index a list of layers.
    for (int floor : {5, -1}) {
        SCOPED_TRACE(floor);
        eng::LogCapture log;
        // The start centre is a good one, so the floor argument is the one thing wrong with this
        // call.
        const PlayerMoveStep bad = room.grid().GetMovement(room.Center(0, 0), Direction::Right, floor, 1);
        EXPECT_FALSE(bad.HasChecked);
        EXPECT_FALSE(bad.ObjectToHit);
        EXPECT_TRUE(log.Contains(" lavaTiles.Count 1 is wrong"));
        EXPECT_TRUE(log.Contains(" floors.Count 1 is wrong"));
        EXPECT_TRUE(log.Contains("Playermove in GridManager is still empty"));
    }
}

TEST_F(GridProbeTest, NoLavaLayers_ReportsEveryProbeAndLetsTheFloorDecide) {
    room.Floor({".."});
    // With no lava layers even floor 0 is out of range for that list. Unlike a bad floor number,
    // this must not end the probe: the ground is still examined and gives a full step.
    room.WithoutLavaLayers();
    room.Build();
    eng::LogCapture log;
    ExpectStep(Probe(0, 0, 0, Direction::Right), room.Center(1, 0), PlayerState::Alive, MoveType::Slide, 0, nullptr);
    ExpectStep(Probe(1, 0, 0, Direction::Left), room.Center(0, 0), PlayerState::Alive, MoveType::Slide, 0, nullptr);
    // Two probes, two messages: the report is not held back after the first time.
    EXPECT_EQ(log.Count(" lavaTiles.Count 0 is wrong"), 2);
}

// --- creation and the smaller queries ---

TEST_F(GridProbeTest, Creation_GivesWallAndLavaComponentsTheirFloor) {
    room.Floor({"."});
    room.Floor({"."});
    room.Build();
    // Floor 1 is the telling one to check, since a 0 might also be a value nobody had set.
    EXPECT_EQ(room.WallOf(1).CurrentFloor, 1);
    EXPECT_EQ(room.LavaOf(1).CurrentFloor, 1);
    EXPECT_FALSE(room.grid().isMirrorX());
    EXPECT_EQ(room.grid().floorRenderers().size(), 2u);
}

TEST_F(GridProbeTest, CheckIfStandingOnObject_AnswersOnlyForObjectsOneCanStandOn) {
    room.Floor({"PF."});
    room.Letter('P', LevelSketch::Plain(PlayerState::Stop));
    room.Letter('F', testsupport::FenceAt());
    room.Build();
    eng::LogCapture log;
    // The offset leaves the point inside cell (2, 0), so the lookup has to go by cell and not by
    // exact centre. Empty ground is an ordinary answer and logs nothing.
    EXPECT_EQ(room.grid().CheckIfStandingOnObject(room.Center(2, 0) + glm::vec2(0.2f, -0.1f), 0), nullptr);
    EXPECT_EQ(log.Lines().size(), 0u);

    // P is found but cannot be stood on. The caller gets the same nullptr as for empty ground, and
    // the log is what tells the two cases apart.
    EXPECT_EQ(room.grid().CheckIfStandingOnObject(room.Center(0, 0), 0), nullptr);
    EXPECT_TRUE(log.Contains("We got an object and it is P_0_0"));
    EXPECT_TRUE(log.Contains("I stand on an object I shouldn't stand on!"));

    auto* fence = static_cast<testsupport::StandInFence*>(room.Find('F'));
    // The fence has several base classes, so its IStandOn part may lie at another address than the
    // object itself. The cast turns it into the pointer the grid returns.
    EXPECT_EQ(room.grid().CheckIfStandingOnObject(room.Center(1, 0) + glm::vec2(0.3f, 0.3f), 0),
              static_cast<IStandOn*>(fence));
}

TEST_F(GridProbeTest, FloorLookups_ClampBelowAndRefuseBeyond) {
    room.Floor({"."});
    room.Floor({"."});
    room.Build();
    GridManager& grid = room.grid();
    // The first argument is how many floors to go down, the second where to start. 1 - 1 gives
    // floor 0; 1 - 3 = -2 is raised to 0 instead of being refused.
    EXPECT_EQ(grid.GetLowerFloor(1, 1), &room.FloorLayer(0));
    EXPECT_EQ(grid.GetLowerFloor(3, 1), &room.FloorLayer(0));
    EXPECT_EQ(grid.GetFloorTransformByFloorIndex(1), room.FloorLayer(1).transform());
    EXPECT_EQ(grid.GetFloorTransformByFloorIndex(2), nullptr);
    EXPECT_EQ(grid.GetInteractTransformByFloorIndex(1), &room.Container(1));
    EXPECT_EQ(grid.GetInteractTransformByFloorIndex(-1), nullptr);

    // The figure is on floor 0.
    auto* player = eng::GameObject::Create("Player")->AddComponent<PlayerMovement>();
    // Going up is refused at the end, not clamped: 0 + 1 is the top floor, while 0 + 2 lies beyond
    // it and gives nullptr.
    EXPECT_EQ(grid.GetHigherFloor(1, *player), &room.FloorLayer(1));
    EXPECT_EQ(grid.GetHigherFloor(2, *player), nullptr);
    eng::LogCapture log;
    grid.ChangeFloor(1, *player);
    EXPECT_EQ(grid.CurrentFloor.Get(), &room.FloorLayer(1));
    EXPECT_TRUE(log.Contains("Changing floor to 1 lower for Player"));
    // A floor that does not exist leaves CurrentFloor as the last good call set it.
    grid.ChangeFloor(4, *player);
    EXPECT_EQ(grid.CurrentFloor.Get(), &room.FloorLayer(1));
}

} // namespace
