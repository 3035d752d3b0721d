#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/objects/Door.h"
#include "game/objects/KeyLockedDoor.h"
#include "game/objects/LockedDoor.h"
#include "tests/game/grid/PlayerFixture.h"
#include "tests/game/objects/ObjectTestSupport.h"

using namespace game;
using testsupport::EventTally;
using testsupport::LevelSketch;

namespace {

class DoorTest : public testsupport::PlayerTest {
protected:
    // Swipes and waits until the figure may move again.
    void SwipeAndSettle(Direction d) {
        Swipe(d);
        // Gives up after 600 frames, so a figure that stays stuck shows up as a failed check and
        // not as an endless loop.
        for (int i = 0; i < 600 && !player->CanMove; ++i) engine->RunFrames(1);
    }
};

// Makes the look a child of the door, so it belongs to the door's object and needs no clean-up of
// its own.
eng::GameObject* Look(eng::GameObject& door, const char* name, bool active) {
    eng::GameObject* look = eng::GameObject::Create(name, door.transform());
    look->SetActive(active);
    return look;
}

// Only the looks are set to closed here; isOpen keeps the component's own starting value.
LevelSketch::Factory DoorAt() {
    return [](eng::GameObject& o) {
        auto* door = o.AddComponent<Door>();
        door->doorOpen = Look(o, "Open", false);
        door->doorClose = Look(o, "Closed", true);
        return door;
    };
}

// The flag is captured by value because the factory runs later, when the room is built. The look
// starts visible even for an unlocked door, so hiding it is left to the door's initialization.
LevelSketch::Factory LockedDoorAt(bool locked) {
    return [locked](eng::GameObject& o) {
        auto* door = o.AddComponent<LockedDoor>();
        door->_isLocked = locked;
        door->door = Look(o, "Door", true);
        return door;
    };
}

// Looks the wrong way round at first, as a scene might leave them: the first frame sets them.
LevelSketch::Factory KeyDoorAt() {
    return [](eng::GameObject& o) {
        auto* door = o.AddComponent<KeyLockedDoor>();
        door->InteractableType = InteractableType::KeyLockedDoor;
        door->openDoor = Look(o, "Open", true);
        door->closedDoor = Look(o, "Closed", false);
        return door;
    };
}

TEST_F(DoorTest, Door_StopsTheFigureOnceThenLetsItThroughFlippingItsLookEachPass) {
    // The door is at x = 3 and the wall at x = 5, so the figure first stops at 2 and on the next
    // swipe slides on to 4.
    room.Floor({"...D.#"}).Letter('D', DoorAt()).Build();
    auto* door = static_cast<Door*>(room.Find('D'));
    Spawn(0, 0);
    eng::LogCapture log;

    SwipeAndSettle(Direction::Right);
    EXPECT_EQ(Position(), room.Center(2, 0)) << "stopped before the closed door";
    EXPECT_EQ(log.Count("Interacting with D_3_0"), 1);
    EXPECT_TRUE(door->isOpen);
    EXPECT_EQ(door->PlayerState(), PlayerState::Alive);
    EXPECT_TRUE(door->doorOpen->activeSelf());
    EXPECT_FALSE(door->doorClose->activeSelf());

    SwipeAndSettle(Direction::Right);
    EXPECT_EQ(Position(), room.Center(4, 0)) << "through the door's cell up to the wall";
    EXPECT_EQ(log.Count("Interacting with D_3_0"), 2) << "hit again on the way through";
    EXPECT_FALSE(door->isOpen);
    EXPECT_FALSE(door->doorOpen->activeSelf());
    EXPECT_TRUE(door->doorClose->activeSelf());
    // After the second pass the door looks closed and isOpen is false, yet PlayerState stays
    // Alive. Passage therefore does not follow the look.
    EXPECT_EQ(door->PlayerState(), PlayerState::Alive) << "open for good whatever the look";

    // Slides from 4 back to 0 through the door that now looks closed, which shows that it no
    // longer blocks from either side.
    SwipeAndSettle(Direction::Left);
    EXPECT_EQ(Position(), room.Center(0, 0));
}

TEST_F(DoorTest, LockedDoor_InitializationAppliesTheSceneStateThroughTheToggle) {
    struct Case {
        bool locked;
        PlayerState state;
        int opens, closes;
    };
    // Initialization raises exactly one event, the one matching the starting state: a close for
    // the locked door and an open for the unlocked one.
    for (const Case& c : {Case{true, PlayerState::Stop, 0, 1}, Case{false, PlayerState::Alive, 1, 0}}) {
        SCOPED_TRACE(c.locked ? "locked" : "unlocked");
        eng::GameObject* go = eng::GameObject::Create("Gate");
        // The factory is called on a bare object without a room, so the test decides when
        // Initialize runs.
        auto* door = static_cast<LockedDoor*>(LockedDoorAt(c.locked)(*go));
        EventTally& opens = EventTally::On(door->onOpen);
        EventTally& closes = EventTally::On(door->onClose);
        // Like the two tallies, it has to exist before Initialize, or the first change would be
        // missed.
        testsupport::LockChangeCounter lockChanges;

        door->Initialize();
        EXPECT_EQ(door->_isLocked, c.locked);
        EXPECT_EQ(door->PlayerState(), c.state);
        EXPECT_EQ(door->door->activeSelf(), c.locked);
        EXPECT_EQ(opens.count, c.opens);
        EXPECT_EQ(closes.count, c.closes);
        EXPECT_EQ(lockChanges.count(), 1);

        door->ToggleLock();
        door->ToggleLock();
        EXPECT_EQ(door->_isLocked, c.locked) << "two toggles restore the start";
        EXPECT_EQ(door->PlayerState(), c.state);
        EXPECT_EQ(door->door->activeSelf(), c.locked);
        // Two toggles pass through the opposite state and back, adding one opening and one
        // closing. With the change from Initialize that makes three lock changes.
        EXPECT_EQ(opens.count, c.opens + 1);
        EXPECT_EQ(closes.count, c.closes + 1);
        EXPECT_EQ(lockChanges.count(), 3);
    }
}

TEST_F(DoorTest, LockedDoor_BlocksWhileLockedAndPassesOnceToggledWithoutEvents) {
    room.Floor({"..L.#"}).Letter('L', LockedDoorAt(true)).Build();
    auto* door = static_cast<LockedDoor*>(room.Find('L'));
    Spawn(0, 0);

    SwipeAndSettle(Direction::Right);
    EXPECT_EQ(Position(), room.Center(1, 0));

    door->ToggleLock(); // as a floor button would; the door has no onOpen wired
    EXPECT_FALSE(door->_isLocked);
    EXPECT_FALSE(door->door->activeSelf());
    SwipeAndSettle(Direction::Right);
    EXPECT_EQ(Position(), room.Center(3, 0)) << "through the unlocked door";
}

TEST_F(DoorTest, KeyLockedDoor_SpendsEveryCarriedKeyAndOpensWithAny) {
    struct Case {
        int keys;
        bool opens;
    };
    for (const Case& c : {Case{0, false}, Case{1, true}, Case{2, true}}) {
        SCOPED_TRACE(std::to_string(c.keys) + " keys");
        room = LevelSketch();
        room.Floor({"..K.#"}).Letter('K', KeyDoorAt()).Build();
        auto* door = static_cast<KeyLockedDoor*>(room.Find('K'));
        EventTally& opened = EventTally::On(door->onOpenDoor, "Opened");
        EventTally& closed = EventTally::On(door->onCloseDoor, "Closed");
        EventTally& bumped = EventTally::On(door->onInteract, "Bumped");
        Spawn(0, 0); // one frame: the door's first frame sets its look
        EXPECT_EQ(closed.count, 1);
        EXPECT_FALSE(door->openDoor->activeSelf());
        EXPECT_TRUE(door->closedDoor->activeSelf());

        for (int k = 0; k < c.keys; ++k) player->AddToInventory(CollectibleType::Key);
        player->AddToInventory(CollectibleType::Coin);
        SwipeAndSettle(Direction::Right);

        EXPECT_EQ(Position(), room.Center(1, 0)) << "the door blocks until the key is in";
        EXPECT_EQ(opened.count, c.keys) << "one opening per key spent";
        EXPECT_EQ(bumped.count, 1) << "the normal hit still comes once";
        EXPECT_EQ(door->closedDoor->activeSelf(), !c.opens);
        EXPECT_FALSE(door->openDoor->activeSelf()) << "the open look is the event's to show";
        EXPECT_EQ(door->PlayerState(), c.opens ? PlayerState::Alive : PlayerState::Stop);
        EXPECT_EQ(player->inventory, std::vector<CollectibleType>{CollectibleType::Coin});

        SwipeAndSettle(Direction::Right);
        EXPECT_EQ(Position(), room.Center(c.opens ? 3 : 1, 0));
        eng::Destroy(player->gameObject());
        eng::Destroy(&room.root());
        engine->RunFrames(1);
    }
}

TEST_F(DoorTest, KeyLockedDoor_AnotherCollectibleOnlyRaisesTheBump) {
    room.Floor({"..K.#"}).Letter('K', KeyDoorAt()).Build();
    auto* door = static_cast<KeyLockedDoor*>(room.Find('K'));
    Spawn(0, 0);
    // Attached after Spawn, so nothing the door raised in its first frame is counted.
    EventTally& opened = EventTally::On(door->onOpenDoor, "Opened");
    EventTally& bumped = EventTally::On(door->onInteract, "Bumped");
    testsupport::TurnCounter turns;

    // Calls the door directly with a coin while the figure still stands at (0, 0), so no swipe
    // adds a hit or a turn of its own to the counts.
    door->Interact({1, 0}, player, CollectibleType::Coin);
    EXPECT_EQ(bumped.count, 1);
    EXPECT_EQ(opened.count, 0);
    EXPECT_EQ(turns.count(), 0) << "not the base hit reaction";
    EXPECT_TRUE(door->closedDoor->activeSelf());
    EXPECT_EQ(door->PlayerState(), PlayerState::Stop);
}

} // namespace
