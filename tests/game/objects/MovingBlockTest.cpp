#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/data/Resources.h"
#include "engine/data/TemplateAsset.h"
#include "engine/render/SortingGroup.h"
#include "game/GameRegistration.h"
#include "game/grid/InputController.h"
#include "game/objects/MovingBlock.h"
#include "game/objects/SinkPad.h"
#include "tests/game/grid/GridStandIns.h"
#include "tests/game/grid/PlayerFixture.h"
#include "tests/game/objects/ObjectTestSupport.h"

using namespace game;
using testsupport::EventTally;
using testsupport::LevelSketch;

namespace {

// What one push did, frame by frame.
struct PushRecord {
    int gateClosedFrames = 0;
    int gateOpenings = 0; // closed -> open transitions seen between frames
    bool visualLifted = false;
};

class MovingBlockTest : public testsupport::PlayerTest {
protected:
    void SetUp() override {
        PlayerTest::SetUp();
        // Components and asset root must be ready before a room is built, because the block
        // factory loads the SinkPad template when it runs.
        RegisterGameComponents();
        eng::Resources::SetRoot(TD_ASSET_DIR);
        room.Letter('B', Block());
        room.Letter('S', testsupport::SinkPadAt());
    }

    // Returns the recipe behind the letter B. The picture sits on a child so that a hop can lift
    // it apart from the block's own position; the tests read that child's local y to see a hop.
    LevelSketch::Factory Block() {
        return [](eng::GameObject& o) {
            auto* block = o.AddComponent<MovingBlock>();
            block->InteractableType = InteractableType::PushableBlock;
            o.AddComponent<eng::SortingGroup>();
            block->visual = eng::GameObject::Create("Visual", o.transform());
            block->sinkPad = eng::Resources::Load<eng::TemplateAsset>("objects/SinkPad");
            return block;
        };
    }

    // The cast is unchecked and rests on Block() being the factory behind the letter B. The room
    // must be built first.
    MovingBlock& BlockAt(int index = 0) { return *static_cast<MovingBlock*>(room.Find('B', index)); }

    // Call this before the swipe: the three tallies are null until then, and events raised earlier
    // would not be counted.
    void Watch(MovingBlock& block) {
        moved = &EventTally::On(block.onMove, "Moved");
        hit = &EventTally::On(block.onHit, "Hit");
        lava = &EventTally::On(block.onLava, "Lava");
    }

    // Runs frames until the figure and the block are both done, recording the input gate;
    // onFrame(n) runs before frame n (1, 2, ...).
    PushRecord RunPush(MovingBlock* block, const std::function<void(int)>& onFrame = {}) {
        PushRecord record;
        // Lava destroys the block during the run, so it is watched through a Ref that turns false
        // rather than through the raw pointer.
        eng::Ref<MovingBlock> watched(block);
        // Taken before the first frame, so a gate that is open all along counts no opening.
        bool wasClosed = !InputController::CanMove;
        // The cap of 600 frames, 10 s at 60 a second, ends the loop if a push does not come to
        // rest.
        for (int i = 1; i <= 600; ++i) {
            if (onFrame) onFrame(i);
            engine->RunFrames(1);
            const bool closed = !InputController::CanMove;
            if (closed) ++record.gateClosedFrames;
            if (wasClosed && !closed) ++record.gateOpenings;
            wasClosed = closed;
            // The threshold of 0.01 ignores rounding in the child's position. A lift in a single
            // frame is enough to set the flag for the whole record.
            if (watched && watched->visual && watched->visual->transform()->localPosition().y > 0.01f)
                record.visualLifted = true;
            // All three conditions are needed. During the figure's approach the gate is still open
            // and the block still rests, so it is the player's CanMove that keeps the loop going.
            // A destroyed block counts as done.
            if (player->CanMove && !closed && (!watched || !watched->IsMoving())) break;
        }
        return record;
    }

    EventTally* moved = nullptr;
    EventTally* hit = nullptr;
    EventTally* lava = nullptr;
};

struct PushCase {
    const char* name;
    const char* row;
    int endX; // where the pushed block ends
    bool moves;
};
// Test listings show the case by its name.
void PrintTo(const PushCase& c, std::ostream* os) { *os << c.name; }

class MovingBlockPushTest : public MovingBlockTest, public ::testing::WithParamInterface<PushCase> {};

// The pushed block starts at x = 1. On free floor it ends at 2 and raises Moved; before a wall or
// a second block it stays at 1 and raises Hit instead.
TEST_P(MovingBlockPushTest, OneCellPush_SlidesOrRefusesWithOneTurn) {
    const PushCase& c = GetParam();
    room.Floor({c.row}).Build();
    Spawn(0, 0);
    MovingBlock& block = BlockAt();
    Watch(block);
    testsupport::TurnCounter turns;

    Swipe(Direction::Right);
    const PushRecord record = RunPush(&block);

    EXPECT_EQ(glm::vec2(block.transform()->position()), room.Center(c.endX, 0));
    EXPECT_EQ(moved->count, c.moves ? 1 : 0);
    EXPECT_EQ(hit->count, c.moves ? 0 : 1);
    EXPECT_EQ(turns.count(), 1) << "one turn per push, refused or not";
    EXPECT_FALSE(record.visualLifted) << "a plain slide does not hop";
    // A slide holds the input for its 0.5 s; a refusal never closes it.
    EXPECT_NEAR(record.gateClosedFrames, c.moves ? 30 : 0, 1);
    // The registry must agree with the scene: after a slide the block is found at cell 2, after a
    // refusal still at cell 1.
    EXPECT_EQ(room.objects().GetObject(room.Center(c.endX, 0), 0), &block);
}

// The lambda turns the name field into the last part of the test's name, so names must be unique
// and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Outcomes, MovingBlockPushTest,
                         ::testing::Values(PushCase{"FreeFloor", ".B..", 2, true}, PushCase{"Wall", ".B#", 1, false},
                                           PushCase{"AnotherBlock", ".BB.", 1, false}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(MovingBlockTest, PushIntoLava_HopsSinksAndLeavesARegisteredSinkPad) {
    room.Floor({".B~."}).Build();
    Spawn(0, 0);
    eng::Ref<MovingBlock> block(&BlockAt());
    Watch(*block);
    testsupport::TurnCounter turns;

    Swipe(Direction::Right);
    const PushRecord record = RunPush(block.Get());
    engine->RunFrames(2); // the registry's refresh

    EXPECT_TRUE(record.visualLifted);
    EXPECT_EQ(lava->count, 1);
    EXPECT_EQ(moved->count, 1);
    EXPECT_EQ(turns.count(), 1);
    EXPECT_FALSE(block) << "the block is gone from the scene";
    InteractableObject* there = room.objects().GetObject(room.Center(2, 0), 0);
    ASSERT_NE(there, nullptr);
    auto* pad = dynamic_cast<SinkPad*>(there);
    ASSERT_NE(pad, nullptr) << "a sink pad from the template now fills the lava cell";
    EXPECT_EQ(pad->transform()->parent(), &room.Container(0));
    EXPECT_EQ(pad->PlayerState(), PlayerState::Alive);
    int registered = 0;
    for (const auto& object : room.objects().objects()) registered += object ? 1 : 0;
    EXPECT_EQ(registered, 1) << "the pad alone is registered";
}

// The block starts at x = 1, lands on the pads at 2 and 3, which send it on, and comes to rest on
// the floor at 4. That makes three moves, with states set by the cell they land on: Bounce,
// Bounce, Normal.
TEST_F(MovingBlockTest, SinkPadChain_HopsEachPadAndHoldsInputUntilTheLastMove) {
    room.Floor({".BSS.."}).Build();
    Spawn(0, 0);
    MovingBlock& block = BlockAt();
    Watch(block);
    testsupport::TurnCounter turns;

    Swipe(Direction::Right);
    bool liftedMidHop = false;
    const PushRecord record = RunPush(&block, [&](int frame) {
        // 30 frames for the figure's step plus 15 of the hop's 30 make 45.
        if (frame == 45) {
            // Halfway through the first hop (the push starts after the figure's 0.5 s step).
            liftedMidHop = block.visual->transform()->localPosition().y > 0.05f;
            headless->PressKey(eng::KeyCode::LeftArrow);
        }
    });
    EXPECT_TRUE(liftedMidHop);
    EXPECT_EQ(player->amountOfSwipes(), 1) << "the swipe during the chain was ignored";
    ASSERT_EQ(block.blockMoves.size(), 3u);
    EXPECT_EQ(block.blockMoves[0].blockState, BlockState::Bounce);
    EXPECT_EQ(block.blockMoves[1].blockState, BlockState::Bounce);
    EXPECT_EQ(block.blockMoves[2].blockState, BlockState::Normal);
    EXPECT_EQ(record.gateOpenings, 1) << "the gate never opens between two moves";
    EXPECT_NEAR(record.gateClosedFrames, 90, 1) << "three moves of 0.5 s";
    EXPECT_EQ(glm::vec2(block.transform()->position()), room.Center(4, 0));
    EXPECT_EQ(block.visual->transform()->localPosition(), glm::vec3(0.0f));
    EXPECT_EQ(turns.count(), 1);
    // The chain raises Moved once as a whole, not once per cell.
    EXPECT_EQ(moved->count, 1);

    // Right after the last move swipes count again.
    Swipe(Direction::Right);
    EXPECT_EQ(player->amountOfSwipes(), 2);
}

TEST_F(MovingBlockTest, ChainEndingInAFall_MovesTheBlockToTheFloorBelow) {
    room.Floor({"    ", "...."}); // floor 0
    room.Floor({".BS ", "    "}); // floor 1
    room.Build();
    Spawn(0, 1, 1);
    MovingBlock& block = BlockAt();
    testsupport::TurnCounter turns;

    Swipe(Direction::Right);
    Seconds(0.5f);
    ASSERT_EQ(block.blockMoves.size(), 2u);
    EXPECT_EQ(block.blockMoves[1].blockState, BlockState::Fall);
    RunPush(&block);

    EXPECT_EQ(glm::vec2(block.transform()->position()), room.Center(3, 0));
    EXPECT_EQ(block.CurrentFloor, 0);
    EXPECT_EQ(block.transform()->parent(), &room.Container(0));
    EXPECT_EQ(block.sortingGroup->sortingOrder, 0);
    EXPECT_EQ(turns.count(), 1);

    engine->RunFrames(2); // the registry collects again
    EXPECT_EQ(room.objects().GetObject(room.Center(3, 0), 0), &block);
    EXPECT_EQ(room.objects().GetObject(room.Center(3, 0), 1), nullptr);
    EXPECT_EQ(block.sortingGroup->sortingOrder, 0) << "the collection keeps a fallen block's order";
}

// The room has a single floor, so nothing lies below the hole at (2, 1). The block still drops one
// row to (2, 0) but keeps its floor and its container.
TEST_F(MovingBlockTest, FallOnFloorZero_StaysOnFloorZeroAndLogsTheCell) {
    room.Floor({".B ", "..."}).Build();
    Spawn(0, 1);
    MovingBlock& block = BlockAt();
    eng::LogCapture log;

    Swipe(Direction::Right);
    Seconds(0.5f);
    ASSERT_EQ(block.blockMoves.size(), 1u);
    ASSERT_EQ(block.blockMoves[0].blockState, BlockState::Fall);
    RunPush(&block);
    // Collects at once instead of waiting for the registry's own refresh, so the lookup below sees
    // the block in its new cell.
    room.objects().GetInteractables();

    EXPECT_EQ(glm::vec2(block.transform()->position()), room.Center(2, 0));
    EXPECT_EQ(block.CurrentFloor, 0);
    EXPECT_EQ(block.transform()->parent(), &room.Container(0));
    EXPECT_EQ(room.objects().GetObject(room.Center(2, 0), 0), &block);
    EXPECT_TRUE(log.Contains("cell (2, 0)")) << "the landing without a floor below is named";
}

TEST_F(MovingBlockTest, DestroyedMidMove_OpensTheInputGateAgain) {
    room.Floor({".B.."}).Build();
    Spawn(0, 0);
    MovingBlock& block = BlockAt();
    Swipe(Direction::Right);
    // 0.5 s for the figure's step plus 0.25 s puts the block halfway through its 0.5 s slide.
    Seconds(0.75f);
    ASSERT_TRUE(block.IsMoving());
    ASSERT_FALSE(InputController::CanMove);

    // The block can no longer finish its move, so its removal has to reopen the gate. CanMove
    // belongs to the class and not to the room, so a closed gate would outlast the level. The
    // frame that follows lets the destruction take effect.
    eng::Destroy(&room.root());
    engine->RunFrames(1);
    EXPECT_TRUE(InputController::CanMove);
}

} // namespace
