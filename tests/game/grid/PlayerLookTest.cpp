#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Transform.h"
#include "engine/data/Resources.h"
#include "engine/data/Template.h"
#include "engine/render/Animator.h"
#include "engine/render/SortingGroup.h"
#include "game/GameRegistration.h"
#include "game/objects/MovingBlock.h"
#include "tests/game/grid/PlayerFixture.h"

using namespace game;
using testsupport::LevelSketch;

namespace {

using States = std::vector<std::string>;

// The player template's figure on sketched rooms: which of its drawn states it shows, and when.
class PlayerLookTest : public testsupport::PlayerTest {
protected:
    void SetUp() override {
        PlayerTest::SetUp();
        // The component types and the asset root have to be in place before SpawnFigure loads the
        // template.
        RegisterGameComponents();
        eng::Resources::SetRoot(TD_ASSET_DIR);
    }

    void SpawnFigure(int x, int y, int floor = 0) {
        eng::GameObject* figure = eng::Instantiate("player/Player");
        ASSERT_NE(figure, nullptr);
        figure->transform()->SetPosition(glm::vec3(room.Center(x, y, floor), 0.0f));
        // Fills the inherited player and animator, so Swipe, Seconds and Position work as they do
        // after Spawn. The inherited key stays null here.
        player = figure->GetComponent<PlayerMovement>();
        player->GridManager = &room.grid();
        player->ObjectManager = &room.objects();
        player->Initialize(floor);
        animator = player->playerAnimator.Get();
        ASSERT_NE(animator, nullptr);
        engine->RunFrames(1);
    }

    // Swipes, then the states shown frame by frame for `seconds`, each run of frames once; a
    // state machine that flips between two states every frame shows up as a long list.
    States Watch(Direction d, float seconds) {
        Swipe(d);
        // Swipe has already run one frame, so the list opens with the state the swipe brought
        // about and not with the idle state before it.
        States shown{animator->currentState()};
        for (int i = 0; i < static_cast<int>(seconds * 60.0f); ++i) {
            engine->RunFrames(1);
            // Compares with the last entry only, so a state that comes back after another one is
            // listed again.
            if (shown.back() != animator->currentState()) shown.push_back(animator->currentState());
        }
        return shown;
    }
};

LevelSketch::Factory Block() {
    return [](eng::GameObject& o) {
        auto* block = o.AddComponent<MovingBlock>();
        block->InteractableType = InteractableType::PushableBlock;
        o.AddComponent<eng::SortingGroup>();
        block->visual = eng::GameObject::Create("Visual", o.transform());
        return block;
    };
}

TEST_F(PlayerLookTest, FallingOffAnEdgeShowsTheFallThenTheLandingUntilTheNextSwipe) {
    room.Floor({"   ", "..#"}).Floor({".  ", "   "}).Build();
    SpawnFigure(0, 1, 1);
    EXPECT_EQ(Watch(Direction::Down, 3.0f), (States{"Fall", "Land"}));
    EXPECT_TRUE(player->CanMove);
    EXPECT_EQ(Watch(Direction::Right, 2.0f), (States{"SlideRight", "IdleRight"})) << "the landing is over";
}

TEST_F(PlayerLookTest, JumpOntoAWallBelowThenAgainstAWallShowsTheJumpAndTheLanding) {
    // Down from floor 1: a wall of floor 0 holds the figure up, then a wall of floor 1 stops it.
    room.Floor({".", "#", "."}).Floor({".", " ", "#"}).Build();
    SpawnFigure(0, 2, 1);
    EXPECT_EQ(Watch(Direction::Down, 3.0f), (States{"Jump", "Land"}));
    EXPECT_EQ(glm::vec2(player->transform()->position()), room.Center(0, 1, 1));
}

TEST_F(PlayerLookTest, PushingABlockSidewaysShowsThePushWhileTheBlockMoves) {
    room.Floor({".B..#"}).Letter('B', Block()).Build();
    SpawnFigure(0, 0);
    auto& block = *static_cast<MovingBlock*>(room.Find('B'));
    Swipe(Direction::Right);
    Seconds(0.5f); // the step of length zero before the block
    engine->RunFrames(1);
    ASSERT_TRUE(block.IsMoving());
    EXPECT_EQ(animator->currentState(), "PushRight");
    while (block.IsMoving()) engine->RunFrames(1);
    engine->RunFrames(1);
    EXPECT_EQ(animator->currentState(), "IdleRight");
}

TEST_F(PlayerLookTest, NoPushPoseUpwardsOrForABlockThatCannotMove) {
    room.Floor({".  ", "B  ", ".B#"}).Letter('B', Block()).Build();
    SpawnFigure(0, 0);
    EXPECT_EQ(Watch(Direction::Up, 1.5f), (States{"SlideUp", "IdleUp"})) << "there is no push sprite facing up";
    EXPECT_EQ(glm::vec2(room.Find('B', 0)->transform()->position()), room.Center(0, 2));
    EXPECT_EQ(Watch(Direction::Right, 1.0f), (States{"SlideRight", "IdleRight"})) << "against the wall";
    EXPECT_EQ(glm::vec2(room.Find('B', 1)->transform()->position()), room.Center(1, 0));
}

} // namespace
