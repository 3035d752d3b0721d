#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "game/objects/InteractableObject.h"
#include "tests/game/grid/GridStandIns.h"
#include "tests/game/grid/PlayerFixture.h"

using namespace game;
using testsupport::LevelSketch;

namespace {

class PathPlanningTest : public testsupport::PlayerTest {};

TEST_F(PathPlanningTest, ThreeOpenCellsThenAWallGiveFourStepsEndingInStop) {
    room.Floor({"....#"}).Build();
    Spawn(0, 0);
    eng::LogCapture log;
    auto plan = Swipe(Direction::Right);
    ASSERT_EQ(plan.size(), 4u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(plan[i].TargetPosition, room.Center(i + 1, 0));
        EXPECT_EQ(plan[i].PlayerState, PlayerState::Alive);
        EXPECT_EQ(plan[i].MoveType, MoveType::Slide);
    }
    EXPECT_EQ(plan[3].TargetPosition, room.Center(3, 0)) << "the wall's step ends on the third cell";
    EXPECT_EQ(plan[3].PlayerState, PlayerState::Stop);
    EXPECT_EQ(log.Count("We found the end of the line with 4 moves because of Stop"), 1);
    EXPECT_EQ(player->amountOfSwipes(), 1);
    EXPECT_FALSE(player->CanMove);
}

TEST_F(PathPlanningTest, WallDirectlyAheadGivesOneStepOfLengthZero) {
    room.Floor({".#"}).Build();
    Spawn(0, 0);
    auto plan = Swipe(Direction::Right);
    ASSERT_EQ(plan.size(), 1u);
    EXPECT_EQ(plan[0].TargetPosition, room.Center(0, 0));
    EXPECT_EQ(plan[0].PlayerState, PlayerState::Stop);
}

TEST_F(PathPlanningTest, OpenCorridorEndsAfterTwentyPassesWithDeathLoop) {
    // The corridor is longer than the limit on passes, so the limit ends the plan and not the
    // edge. Twenty passes from x = 0 reach x = 20, with cells 21 to 25 still open ahead.
    room.Floor({std::string(26, '.')}).Build();
    Spawn(0, 0);
    eng::LogCapture log;
    auto plan = Swipe(Direction::Right);
    EXPECT_EQ(plan.size(), 20u);
    EXPECT_EQ(plan.back().TargetPosition, room.Center(20, 0));
    EXPECT_EQ(log.Count(" death loop "), 1);
}

TEST_F(PathPlanningTest, LavaTwoCellsAheadEndsThePlanInLava) {
    room.Floor({"..~.."}).Build();
    Spawn(0, 0);
    auto plan = Swipe(Direction::Right);
    // One slide to x = 1 and one into the lava at x = 2. The open cells behind the lava get no
    // step, so lava ends the plan.
    ASSERT_EQ(plan.size(), 2u);
    EXPECT_EQ(plan[1].PlayerState, PlayerState::InLava);
    EXPECT_EQ(plan[1].TargetPosition, room.Center(2, 0));
}

TEST_F(PathPlanningTest, SwipeDuringAMoveIsIgnored) {
    room.Floor({"....#"}).Build();
    Spawn(0, 0);
    Swipe(Direction::Right);
    // 15 frames, half of the first 0.5 s slide, so the figure is still moving when the second
    // swipe comes.
    Seconds(0.25f);
    auto during = Swipe(Direction::Left);
    EXPECT_EQ(player->amountOfSwipes(), 1);
    EXPECT_EQ(player->lastSwipeDir(), Direction::Right);
    EXPECT_EQ(during.size(), 4u) << "the running plan is untouched";
}

TEST_F(PathPlanningTest, AfterStairsTheFirstPassLooksAtTheFiguresOwnCellTwice) {
    room.Floor({"S..#"}).Letter('S', LevelSketch::Plain(PlayerState::Alive, InteractableType::Stairs)).Build();
    Spawn(0, 0);
    // Set by hand, so no stairs have to be climbed first. With 0 the first step targets the start
    // cell and the stairs on it, where an ordinary first step would go to x = 1.
    player->MoveFirstStep = 0;
    auto plan = Swipe(Direction::Right);
    ASSERT_FALSE(plan.empty());
    EXPECT_EQ(plan[0].ObjectToHit.Get(), room.Find('S'));
    EXPECT_EQ(plan[0].TargetPosition, room.Center(0, 0));
}

TEST_F(PathPlanningTest, FenceThatRefusesTheFigureStandingOnItGivesOneStuckStep) {
    room.Floor({"F..#"}).Letter('F', testsupport::FenceAt()).Build();
    Spawn(0, 0);
    auto plan = Swipe(Direction::Right);
    // The refusal is the whole plan: the two open cells and the wall to the right add nothing.
    ASSERT_EQ(plan.size(), 1u);
    EXPECT_EQ(plan[0].PlayerState, PlayerState::Stuck);
    EXPECT_EQ(plan[0].ObjectToHit.Get(), room.Find('F'));
}

// Records how planning asks a fence.
class AskedFence : public testsupport::StandInFence {
public:
    // Notes the flag of each call in order and answers from canWalk, so a test can choose the
    // answer and still see how it was asked.
    bool CanWalk(glm::vec2 dir, bool isFirstStep) override {
        asked.push_back(isFirstStep);
        (void)dir;
        return canWalk;
    }
    std::vector<bool> asked;
};

TEST_F(PathPlanningTest, FenceMetFurtherOnIsAskedAsNotTheFirstStepAndLetsTheFigureOn) {
    room.Floor({"..F..#"})
        .Letter('F',
                [](eng::GameObject& o) {
                    auto* fence = o.AddComponent<AskedFence>();
                    fence->InteractableType = InteractableType::Fence;
                    fence->playerState = PlayerState::Stuck;
                    // The fence carries the state Stuck, yet its consent counts for more: the plan
                    // runs past it to x = 4.
                    fence->canWalk = true;
                    return fence;
                })
        .Build();
    Spawn(0, 0);
    auto plan = Swipe(Direction::Right);
    auto* fence = static_cast<AskedFence*>(room.Find('F'));
    // Must hold before asked[0] is read, which would be out of range if planning never asked the
    // fence.
    ASSERT_FALSE(fence->asked.empty());
    EXPECT_FALSE(fence->asked[0]);
    EXPECT_EQ(plan.back().TargetPosition, room.Center(4, 0)) << "the fence let it through to the wall";
}

TEST_F(PathPlanningTest, SidewaysFallCarriesTheLowerFloorAndPlanningGoesOnThere) {
    // Floor 1 ends after x = 1; floor 0 has ground one row lower, with a wall at its end.
    room.Floor({"       ", "......#"}).Floor({"..     ", "       "}).Build();
    Spawn(0, 1, 1);
    auto plan = Swipe(Direction::Right);
    ASSERT_GE(plan.size(), 3u);
    EXPECT_EQ(plan[0].FloorIndex, 1);
    EXPECT_EQ(plan[1].FloorIndex, 0);
    EXPECT_EQ(plan[1].MoveType, MoveType::Jump);
    EXPECT_EQ(plan[1].TargetPosition, room.Center(2, 0, 0));
    EXPECT_EQ(plan.back().FloorIndex, 0);
    EXPECT_EQ(plan.back().TargetPosition, room.Center(5, 0, 0));
}

TEST_F(PathPlanningTest, UndecidedProbeEndsThePlanInsteadOfSendingTheFigureNowhere) {
    // Floor 0 has nothing right of the figure: the probe ends with a stop at the start cell.
    room.Floor({".   "}).Build();
    Spawn(0, 0);
    auto plan = Swipe(Direction::Right);
    ASSERT_EQ(plan.size(), 1u);
    EXPECT_EQ(plan[0].PlayerState, PlayerState::Stop);
    EXPECT_EQ(plan[0].TargetPosition, room.Center(0, 0));
    // Longer than the single 0.5 s step, so the move is over and the figure accepts swipes again.
    Seconds(1.0f);
    EXPECT_TRUE(player->CanMove);
    EXPECT_EQ(Position(), room.Center(0, 0));
}

} // namespace
