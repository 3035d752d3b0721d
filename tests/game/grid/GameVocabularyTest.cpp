/*
 * Pins down the small values the grid rules start from: the vector behind each direction number,
 * the contents of a newly made step, and the integers behind some enum values. The tests share no
 * state; the fixture is there because the grid is a component and needs a game object to live on.
 */
#include <gtest/gtest.h>

#include <vector>

#include <glm/glm.hpp>

#include "game/grid/GameEnums.h"
#include "game/grid/GridManager.h"
#include "game/grid/PlayerMoveStep.h"
#include "tests/support/EngineFixture.h"

using namespace game;

namespace {

class GameVocabularyTest : public testsupport::EngineTest {};

TEST_F(GameVocabularyTest, GetDirectionVector_MapsEachDirectionAndZeroForTheRest) {
    auto* grid = eng::GameObject::Create("Grid")->AddComponent<GridManager>();
    struct Case {
        int value;
        glm::vec2 vector;
    };
    // The cast lets 4, 7 and -1 through as well; the lookup must answer these with a zero vector,
    // so a bad number leaves the figure in place.
    const std::vector<Case> cases = {
        {0, {0, 1}}, {1, {1, 0}}, {2, {0, -1}}, {3, {-1, 0}}, {4, {0, 0}}, {7, {0, 0}}, {-1, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(grid->GetDirectionVector(static_cast<Direction>(c.value)), c.vector);
    }
}

TEST_F(GameVocabularyTest, FreshStep_IsUncheckedAliveSlideOnFloorZero) {
    const PlayerMoveStep step;
    EXPECT_FALSE(step.HasChecked);
    EXPECT_EQ(step.PlayerState, PlayerState::Alive);
    EXPECT_EQ(step.MoveType, MoveType::Slide);
    EXPECT_EQ(step.FloorIndex, 0);
    EXPECT_FALSE(step.ObjectToHit);
    EXPECT_EQ(step.TargetPosition, glm::vec2(0.0f));
    EXPECT_EQ(step.Direction, glm::vec2(0.0f));
}

TEST_F(GameVocabularyTest, StoredNumbers_AreFixed) {
    // Fence sides and swipe directions count differently; data stores both as numbers.
    EXPECT_EQ(static_cast<int>(DirectionType::DOWN), 1);
    // Casting a fence side to a swipe goes wrong silently: DOWN is 1, and swipe number 1 has the
    // vector (1, 0).
    EXPECT_EQ(static_cast<int>(Direction::Down), 2);
    EXPECT_EQ(static_cast<int>(PlayerState::Stop), 5);
    EXPECT_EQ(static_cast<int>(PlayerState::Stuck), 6);
    EXPECT_EQ(static_cast<int>(InteractableType::PushableBlock), 5);
    EXPECT_EQ(static_cast<int>(InteractableType::Wall), 6);
    EXPECT_EQ(static_cast<int>(BlockState::Bounce), 4);
}

} // namespace
