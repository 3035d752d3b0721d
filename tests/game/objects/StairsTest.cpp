#include <gtest/gtest.h>

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Transform.h"
#include "engine/render/SortingGroup.h"
#include "game/objects/Stairs.h"
#include "tests/game/grid/PlayerFixture.h"

using namespace game;
using testsupport::LevelSketch;

namespace {

LevelSketch::Factory StairsUp(int targetFloor, PlayerState state = PlayerState::Alive, glm::vec2 way = {0, 1}) {
    return [=](eng::GameObject& o) {
        o.AddComponent<eng::SortingGroup>();
        auto* stairs = o.AddComponent<Stairs>();
        stairs->InteractableType = InteractableType::Stairs;
        stairs->playerState = state;
        stairs->_targetFloorIndex = targetFloor;
        stairs->stairDirection = way;
        return stairs;
    };
}

class StairsTest : public testsupport::PlayerTest {};

TEST_F(StairsTest, Step_FloorFollowsTheDirection_AndTheStairsMoveToFloorZero) {
    // Only a number here: the step carries it whether or not that floor exists.
    room.Floor({"."}).Floor({"T"}).Letter('T', StairsUp(2)).Build();
    auto& stairs = *static_cast<Stairs*>(room.Find('T'));

    // Collected on floor 1, then moved to floor 0's container and layer.
    EXPECT_EQ(stairs.currentFloor(), 1);
    EXPECT_EQ(stairs.transform()->parent(), &room.Container(0));
    EXPECT_EQ(glm::vec2(stairs.transform()->position()), room.Center(0, 0, 1));
    EXPECT_EQ(stairs.sortingGroup->sortingLayerName, "Floor0");
    EXPECT_EQ(stairs.sortingGroup->sortingOrder, -45);

    struct Case {
        glm::vec2 dir;
        int floor;
    };
    const std::vector<Case> cases = {
        {{0, 1}, 2},  // along: the target floor
        {{0, -1}, 1}, // against: the floor they were collected on
        {{1, 0}, 0},  // sideways: floor 0, not their own
        {{-1, 0}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.floor);
        const PlayerMoveStep step = stairs.GetPlayerMove(c.dir);
        EXPECT_EQ(step.FloorIndex, c.floor);
        EXPECT_EQ(step.TargetPosition, room.Center(0, 0, 1));
        EXPECT_EQ(step.Direction, c.dir);
        EXPECT_EQ(step.ObjectToHit.Get(), &stairs);
        EXPECT_EQ(step.PlayerState, PlayerState::Alive);
        EXPECT_TRUE(step.HasChecked);
        EXPECT_FALSE(stairs.IsTriggered());
    }

    room.objects().GetInteractables();
    EXPECT_EQ(room.objects().GetObject(room.Center(0, 0), 0), &stairs);
    EXPECT_EQ(stairs.currentFloor(), 1) << "the first collection's floor stays";
    EXPECT_EQ(stairs.GetPlayerMove({0, -1}).FloorIndex, 1);
}

TEST_F(StairsTest, FigureClimbsAndComesBackDown) {
    // Stairs on floor 0 at (0, 2) lead up to floor 1, whose corridor starts above them.
    room.Floor({" ", " ", " ", "T", ".", "#"});
    // Rows are listed from the top, so the wall is at y = 5 and the corridor at y = 4 and 3. The
    // figure goes from y = 1 over the stairs at y = 2 up to y = 4; on the way back the wall at y =
    // 0 of the lower floor stops it at y = 1.
    room.Floor({"#", ".", ".", " ", " ", " "});
    room.Letter('T', StairsUp(1)).Build();
    auto* stairs = room.Find('T');
    Spawn(0, 1);

    const std::vector<PlayerMoveStep> up = Swipe(Direction::Up);
    ASSERT_FALSE(up.empty());
    EXPECT_EQ(up[0].ObjectToHit.Get(), stairs);
    EXPECT_EQ(up[0].FloorIndex, 1);
    Seconds(3.0f);
    EXPECT_EQ(player->CurrentFloor(), 1);
    EXPECT_EQ(Position(), room.Center(0, 4, 1));
    EXPECT_EQ(player->transform()->parent(), &room.Container(1));

    Swipe(Direction::Down);
    Seconds(3.0f);
    EXPECT_EQ(player->CurrentFloor(), 0);
    EXPECT_EQ(Position(), room.Center(0, 1));
}

TEST_F(StairsTest, Hit_NextPlanStartsWithTheStairsUnderTheFigure) {
    // Stopping stairs met sideways: the figure ends on them, still on floor 0.
    room.Floor({".T"}).Floor({"  "}).Letter('T', StairsUp(1, PlayerState::Stop)).Build();
    auto* stairs = room.Find('T');
    Spawn(0, 0);
    Swipe(Direction::Right);
    Seconds(1.0f);
    ASSERT_EQ(Position(), room.Center(1, 0));
    EXPECT_EQ(player->MoveFirstStep, 0);

    const std::vector<PlayerMoveStep> plan = Swipe(Direction::Up);
    // Floor 1 is blank around the stairs, so the plan holds the stairs' own step alone: the figure
    // changes floor without leaving its cell.
    ASSERT_EQ(plan.size(), 1u);
    EXPECT_EQ(plan[0].ObjectToHit.Get(), stairs);
    EXPECT_EQ(plan[0].FloorIndex, 1);
    EXPECT_EQ(plan[0].TargetPosition, room.Center(1, 0));
    Seconds(1.0f);
    EXPECT_EQ(player->CurrentFloor(), 1);
}

TEST_F(StairsTest, StandingOnThemAtTheFloorTheyLeadTo_TheFigureMovesOnAlongThatFloor_NeverAgainstTheSwipe) {
    // Stairs at (1, 4) lead down to floor 1, walled in on both sides there; floor 0 has ground
    // beside them and walls below.
    room.Floor({"###", "#.#", ".T.", "###", "###", "###", "###"});
    room.Floor({"   ", "   ", "# #", "#.#", "#.#", "#.#", "###"});
    room.Letter('T', StairsUp(1, PlayerState::Alive, {0, -1})).Build();

    struct Case {
        Direction swipe;
        const char* what;
        glm::ivec2 cell;
        int floor;
    };
    const Case cases[] = {
        {Direction::Left, "into floor 1's wall: it stays", {1, 4}, 1},
        {Direction::Right, "into floor 1's wall: it stays", {1, 4}, 1},
        {Direction::Down, "along: on over floor 1", {1, 1}, 1},
        {Direction::Up, "against: back to floor 0", {1, 5}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (player) {
            eng::Destroy(player->gameObject());
            engine->RunFrames(1);
        }
        // On the stairs at floor 1, as a climb that something stopped there leaves the figure.
        Spawn(1, 4, 1);
        player->MoveFirstStep = 0;
        Swipe(c.swipe);
        Seconds(3.0f);
        EXPECT_EQ(Position(), room.Center(c.cell.x, c.cell.y, c.floor));
        EXPECT_EQ(player->CurrentFloor(), c.floor);
    }
}

} // namespace
