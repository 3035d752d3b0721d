#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/data/Resources.h"
#include "engine/data/Template.h"
#include "engine/render/Animator.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tilemap/TilemapRegistration.h"
#include "game/GameRegistration.h"
#include "game/level/Room.h"
#include "game/level/RoomMap.h"
#include "game/objects/Exit.h"
#include "game/objects/FloorButton.h"
#include "game/objects/LockedDoor.h"
#include "game/objects/MovingBlock.h"
#include "game/objects/SinkPad.h"
#include "game/objects/Stairs.h"
#include "game/objects/SwitchButton.h"
#include "game/objects/WallTorch.h"
#include "tests/game/objects/MapRoomFixture.h"

using namespace game;

namespace {

// The listener is a plain function and cannot carry state, so load events are kept in a
// function-local static. It is created on first use and lasts for the whole run, which is why a
// test clears it before listening.
std::vector<std::pair<int, bool>>& Loads() {
    static std::vector<std::pair<int, bool>> loads;
    return loads;
}
void OnLoad(int level, bool isFirst) { Loads().emplace_back(level, isFirst); }

// The test rooms under assets/levels/test, with the real templates and the player's.
class ObjectMapsTest : public testsupport::MapRoomTest {
protected:
    // Builds the path from floor and name, for example Objects/Objects1/BlockB for BlockB on floor
    // 1; the object must exist there. EXPECT is used because ASSERT works only in functions that
    // return void.
    template <class T>
    T& Object(const std::string& name, int floor = 0) const {
        eng::GameObject* found = Find("Objects/Objects" + std::to_string(floor) + "/" + name);
        T* object = found ? found->GetComponent<T>() : nullptr;
        EXPECT_NE(object, nullptr) << name;
        return *object;
    }
};

TEST_F(ObjectMapsTest, Blocks_PushIntoLavaThenCrossThePad) {
    Load("levels/test/blocks");
    eng::Ref<MovingBlock> block(&Object<MovingBlock>("BlockA"));
    EXPECT_EQ(block->InteractableType, InteractableType::PushableBlock);
    SpawnFigure(1, 1);

    Swipe(Direction::Right); // one cell on
    Seconds(1.2f);
    EXPECT_EQ(glm::vec2(block->transform()->position()), Cell(3, 1));

    Swipe(Direction::Right); // the figure follows and pushes it into the lava
    Seconds(1.8f);
    EXPECT_FALSE(block);
    EXPECT_EQ(Position(), Cell(2, 1));
    auto* pad = dynamic_cast<SinkPad*>(registry->GetObject(Cell(4, 1), 0));
    ASSERT_NE(pad, nullptr) << "the block left a pad from its template";

    const std::vector<PlayerMoveStep> across = Swipe(Direction::Right);
    ASSERT_EQ(across.size(), 5u);
    EXPECT_EQ(across[1].ObjectToHit.Get(), pad);
    Seconds(2.6f);
    EXPECT_EQ(Position(), Cell(6, 1));
    EXPECT_EQ(registry->GetObject(Cell(4, 1), 0), nullptr);

    const std::vector<PlayerMoveStep> back = Swipe(Direction::Left);
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[1].PlayerState, PlayerState::InLava) << "the lava under the used pad counts again";
}

TEST_F(ObjectMapsTest, Blocks_HopOverThePadAndFallToTheFloorBelow) {
    Load("levels/test/blocks");
    MovingBlock& block = Object<MovingBlock>("BlockB", 1);
    EXPECT_EQ(block.CurrentFloor, 1);

    // Called directly and without a player, so there is no approach step and the chain can be read
    // as soon as the call returns. Its two moves take 1.0 s, within the 1.1 s waited below.
    block.Interact({1.0f, 0.0f}, nullptr);
    ASSERT_EQ(block.blockMoves.size(), 2u);
    EXPECT_EQ(block.blockMoves[0].blockState, BlockState::Bounce);
    EXPECT_EQ(block.blockMoves[1].blockState, BlockState::Fall);
    Seconds(1.1f);

    EXPECT_EQ(glm::vec2(block.transform()->position()), Cell(4, 3));
    EXPECT_EQ(block.transform()->parent(), Find("Objects/Objects0")->transform());
    EXPECT_EQ(registry->GetObject(Cell(4, 3), 0), &block);
    EXPECT_EQ(block.CurrentFloor, 0);
}

TEST_F(ObjectMapsTest, Devices_ButtonOpensTheGateOnTheWayToTheExit) {
    Load("levels/test/devices");
    // The map gives the room no Room of its own; the level template's root carries one.
    Room* level = root->GetComponent<Room>();
    if (!level) level = root->AddComponent<Room>();
    auto& button = Object<FloorButton>("Button");
    auto& gate = Object<LockedDoor>("Gate");
    // The link from button to gate comes with the loaded map, and the rest of the test depends on
    // it.
    EXPECT_EQ(button.myLockedObject.Get(), gate.gameObject());
    Loads().clear();
    // Matched by the removal at the end: the manager outlives the test and would go on calling
    // OnLoad.
    EventManager::instance().AddEventListener(EventDefineEnum::LoadGameByLevel, &OnLoad);
    SpawnFigure(1, 1);

    Swipe(Direction::Right);
    Seconds(2.5f);
    EXPECT_TRUE(button.isTriggered);
    EXPECT_FALSE(gate._isLocked) << "passing over the button opened the gate";
    EXPECT_EQ(Position(), Cell(4, 1)) << "the plan was made while the gate was shut";

    // This plan is made with the gate open, so it leads past the gate from (4, 1) to the exit at
    // (7, 1).
    Swipe(Direction::Right);
    Seconds(2.1f);
    // The figure rides in the room, which has begun to slide out.
    const glm::vec2 inRoom = Position() - glm::vec2(root->transform()->position());
    // Taking the room's offset away again leaves rounding errors, so the comparison allows 1e-4.
    EXPECT_NEAR(inRoom.x, Cell(7, 1).x, 1e-4f);
    EXPECT_NEAR(inRoom.y, Cell(7, 1).y, 1e-4f);
    EXPECT_GT(root->transform()->position().y, 0.0f);
    EXPECT_FALSE(player->gameObject()->activeSelf()) << "through the exit";
    // Gives the load event time to arrive. It must come exactly once, with level 1 and isFirst
    // true.
    Seconds(2.0f);
    EXPECT_EQ(Loads(), (std::vector<std::pair<int, bool>>{{1, true}}));
    EventManager::instance().RemoveEventListener(EventDefineEnum::LoadGameByLevel, &OnLoad);
}

TEST_F(ObjectMapsTest, Devices_TorchAndSwitch) {
    Load("levels/test/devices");
    auto& torch = Object<WallTorch>("Torch");
    auto& lever = Object<SwitchButton>("Switch");
    EXPECT_EQ(lever.mySpriteRenderer.Get(),
              Find("Objects/Objects0/Switch/Visual")->GetComponent<eng::SpriteRenderer>());
    SpawnFigure(3, 3);

    Swipe(Direction::Up);
    Seconds(0.6f);
    EXPECT_FALSE(torch.isOn);
    EXPECT_FALSE(torch.animator->GetBool("isOn"));
    EXPECT_FALSE(torch.reflectionAnimator->GetBool("isOn"));
    engine->RunFrames(1);
    EXPECT_EQ(torch.animator->currentState(), "Off");

    Swipe(Direction::Right);
    Seconds(2.1f);
    EXPECT_EQ(Position(), Cell(6, 3));
    EXPECT_TRUE(lever._isTriggered);
    auto* look = Find("Objects/Objects0/Switch/Visual")->GetComponent<eng::Animator>();
    EXPECT_EQ(look->currentState(), "On") << "the unlock event drives the switch's look";
}

TEST_F(ObjectMapsTest, Devices_StairsUpAndBackDown) {
    Load("levels/test/devices");
    auto& stairs = Object<Stairs>("Stairs");
    // Loading alone settles the target floor, before a figure comes near the stairs.
    EXPECT_EQ(stairs._targetFloorIndex, 1);
    SpawnFigure(1, 3);

    Swipe(Direction::Up);
    Seconds(2.0f);
    EXPECT_EQ(player->CurrentFloor(), 1);
    EXPECT_EQ(Position(), Cell(1, 6));

    // The way back must undo the climb exactly, from (1, 6) on floor 1 to the starting cell (1, 3)
    // on floor 0.
    Swipe(Direction::Down);
    Seconds(3.0f);
    EXPECT_EQ(player->CurrentFloor(), 0);
    EXPECT_EQ(Position(), Cell(1, 3));
}

TEST_F(ObjectMapsTest, Forge11_ASidewaysSwipeFromTheStairs_BumpsFloorOnesWall) {
    Load("levels/theme2/Forge11");
    SpawnFigure(4, 8);
    // Down the stairs to floor 1, where the pushed block stops the figure on them.
    Swipe(Direction::Down);
    Seconds(3.0f);
    ASSERT_EQ(Position(), Cell(4, 7));
    ASSERT_EQ(player->CurrentFloor(), 1);
    for (Direction d : {Direction::Left, Direction::Right}) {
        Swipe(d);
        Seconds(3.0f);
        EXPECT_EQ(Position(), Cell(4, 7));
        EXPECT_EQ(player->CurrentFloor(), 1);
    }
}

} // namespace
