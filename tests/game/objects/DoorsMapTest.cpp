#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "game/grid/GridManager.h"
#include "game/grid/ObjectManager.h"
#include "game/level/Room.h"
#include "game/level/RoomMap.h"
#include "game/objects/Chest.h"
#include "game/objects/Door.h"
#include "game/objects/EntranceDoor.h"
#include "game/objects/Key.h"
#include "game/objects/KeyLockedDoor.h"
#include "game/objects/LockedDoor.h"
#include "tests/game/grid/PlayerFixture.h"
#include "tests/game/objects/GameAssets.h"

using namespace game;

namespace {

// levels/test/doors: an entrance in the top wall walking in to (4, 5); a door at (4, 2), a chest
// holding a key at (7, 5), a key door at (1, 4) and a locked door at (2, 2), all on floor 0.
class DoorsMapTest : public testsupport::PlayerTest {
protected:
    void SetUp() override {
        PlayerTest::SetUp();
        testsupport::UseGameAssets();
    }

    // Must return void, since ASSERT_NE leaves the function with a bare return. The registry sits
    // on the room's "Objects" node. Its two getters are called here, before the first frame, and
    // their results are dropped.
    void LoadRoom() {
        root = RoomMap::Load("levels/test/doors");
        ASSERT_NE(root, nullptr);
        registry = At("Objects")->GetComponent<ObjectManager>();
        registry->GetFloors();
        registry->GetInteractables();
    }

    // Paths are relative to the room root, and a path that matches nothing gives null. Callers
    // that dereference the result at once rely on the map holding that exact path.
    eng::GameObject* At(const std::string& path) const {
        eng::Transform* t = root->transform()->Find(path);
        return t ? t->gameObject() : nullptr;
    }
    // The name includes the number after the hash, as in "Door#2". A missing object and an object
    // without a T both give null, so one ASSERT_TRUE on the pointers covers both.
    template <class T>
    T* Object(const std::string& name) const {
        eng::GameObject* go = At("Objects/Objects0/" + name);
        return go ? go->GetComponent<T>() : nullptr;
    }
    // Centre of a cell one unit wide: Cell(4, 5) is (4.5, 5.5).
    static glm::vec2 Cell(int x, int y) { return {x + 0.5f, y + 0.5f}; }

    // Runs frames one at a time and stops as soon as the figure can move again, so a short leg
    // costs few frames. The limit of 600 frames, ten seconds at 60 a second, keeps a move that
    // never ends from hanging the test; the position check after it then fails instead. A swipe
    // that leaves CanMove true runs no frame at all.
    void SwipeAndSettle(Direction d) {
        Swipe(d);
        for (int i = 0; i < 600 && !player->CanMove; ++i) engine->RunFrames(1);
    }

    eng::GameObject* root = nullptr;
    ObjectManager* registry = nullptr;
};

TEST_F(DoorsMapTest, LoadsQuietlyWithEveryDoorInItsStartingState) {
    // The capture has to exist before the load, or messages written while the map is read would be
    // missed. The single frame before the check takes in what the objects log when they start.
    eng::LogCapture log;
    LoadRoom();
    engine->RunFrames(1);
    EXPECT_EQ(log.Texts(), std::vector<std::string>{});

    auto* entrance = Object<EntranceDoor>("EntranceDoor#1");
    auto* door = Object<Door>("Door#2");
    auto* chest = Object<Chest>("Chest#3");
    auto* keyDoor = Object<KeyLockedDoor>("KeyLockedDoor#4");
    auto* locked = Object<LockedDoor>("LockedDoor#5");
    ASSERT_TRUE(entrance && door && chest && keyDoor && locked);

    ASSERT_TRUE(entrance->walkToPoint);
    EXPECT_EQ(glm::vec2(entrance->walkToPoint->position()), Cell(4, 5)) << "one cell into the room";
    EXPECT_TRUE(entrance->doorClose->activeSelf());
    EXPECT_FALSE(entrance->doorOpen->activeSelf());

    EXPECT_EQ(door->PlayerState(), PlayerState::Stop);
    EXPECT_EQ(door->room.Get(), root->GetComponent<Room>()) << "the door knows the room it stands in";
    EXPECT_TRUE(door->doorClose->activeSelf());
    EXPECT_FALSE(door->doorOpen->activeSelf());

    EXPECT_TRUE(locked->_isLocked);
    EXPECT_EQ(locked->PlayerState(), PlayerState::Stop);
    EXPECT_TRUE(locked->door->activeSelf());
    EXPECT_FALSE(At("Objects/Objects0/LockedDoor#5/Visual/Open")->activeSelf());

    EXPECT_EQ(keyDoor->InteractableType, InteractableType::KeyLockedDoor);
    EXPECT_TRUE(keyDoor->closedDoor->activeSelf());
    EXPECT_FALSE(keyDoor->openDoor->activeSelf());

    // The map's property swapped the template's coin for a key; it waits hidden in the chest.
    Key* hidden = chest->GetComponentInChildren<Key>(true);
    ASSERT_NE(hidden, nullptr);
    EXPECT_FALSE(hidden->gameObject()->activeSelf());
    // The key lies on the chest's own cell, although it is inactive and was found only because the
    // search includes inactive children.
    EXPECT_EQ(glm::vec2(hidden->transform()->position()), Cell(7, 5));
}

TEST_F(DoorsMapTest, WalkInThroughTheDoorToTheChestsKeyAndThroughTheKeyDoor) {
    LoadRoom();
    auto* entrance = Object<EntranceDoor>("EntranceDoor#1");
    auto* door = Object<Door>("Door#2");
    auto* keyDoor = Object<KeyLockedDoor>("KeyLockedDoor#4");
    ASSERT_TRUE(entrance && door && keyDoor);

    entrance->StartRoutine(entrance->PlaySequence(1.0f));
    eng::GameObject* figure = entrance->SpawnPlayer(1.0f);
    ASSERT_NE(figure, nullptr);
    player = figure->GetComponent<PlayerMovement>();
    player->GridManager = At("Grid")->GetComponent<GridManager>();
    player->ObjectManager = registry;
    EXPECT_EQ(Position(), Cell(4, 6));
    EXPECT_TRUE(entrance->doorOpen->activeSelf());
    Seconds(1.05f);
    EXPECT_TRUE(player->CanMove);
    EXPECT_EQ(Position(), Cell(4, 5));
    EXPECT_TRUE(entrance->doorClose->activeSelf());
    EXPECT_EQ(player->transform()->parent(), At("Objects/Objects0")->transform());

    struct Leg {
        Direction swipe;
        glm::vec2 endsAt;
        const char* what;
    };
    const Leg legs[] = {
        {Direction::Down, Cell(4, 3), "stopped by the closed door"},
        {Direction::Down, Cell(4, 1), "through the opened door"},
        {Direction::Right, Cell(7, 1), "along the bottom wall"},
        {Direction::Up, Cell(7, 4), "under the chest"},
    };
    for (const Leg& leg : legs) {
        SwipeAndSettle(leg.swipe);
        EXPECT_EQ(Position(), leg.endsAt) << leg.what;
    }
    EXPECT_EQ(door->PlayerState(), PlayerState::Alive);

    Seconds(1.5f); // the key flies down onto the figure
    EXPECT_EQ(player->inventory, std::vector<CollectibleType>{CollectibleType::Key});
    EXPECT_TRUE(player->_keyObject->activeSelf());

    SwipeAndSettle(Direction::Left);
    EXPECT_EQ(Position(), Cell(2, 4)) << "the key door blocks until the key is in";
    EXPECT_TRUE(player->inventory.empty());
    EXPECT_EQ(keyDoor->PlayerState(), PlayerState::Alive);
    EXPECT_FALSE(keyDoor->closedDoor->activeSelf());
    EXPECT_TRUE(keyDoor->openDoor->activeSelf()) << "the template's open event shows the look";

    SwipeAndSettle(Direction::Left);
    EXPECT_EQ(Position(), Cell(1, 4)) << "onto the open key door, against the wall";
}

} // namespace
