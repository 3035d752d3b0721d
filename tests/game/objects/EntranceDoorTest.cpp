/*
 * Checks how an entrance door brings the figure into a room: it creates it in the doorway, walks
 * it one cell in, and only then lets it take input. The fixture sketches a room of two floors with
 * the door on the upper one, so that floor-dependent results differ from those of floor 0. Each
 * test builds the door first and then starts the walk-in, the open and close sequence, or both
 * parts of neither, by hand. The last two tests cover walk-ins that never finish, and the sign of
 * that is a figure that ignores swipes.
 */
#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/data/Resources.h"
#include "engine/data/TemplateAsset.h"
#include "engine/render/BoxCollider2D.h"
#include "engine/render/SortingGroup.h"
#include "engine/routine/RoutineHandle.h"
#include "game/objects/EntranceDoor.h"
#include "tests/game/grid/PlayerFixture.h"
#include "tests/game/objects/GameAssets.h"
#include "tests/game/objects/ObjectTestSupport.h"

using namespace game;
using testsupport::EventTally;
using testsupport::LevelSketch;

namespace {

// A door on floor 1 of a two-floor room, with its walk-to point one cell into the room, and
// the real figure template to spawn.
class EntranceDoorTest : public testsupport::PlayerTest {
protected:
    void SetUp() override {
        PlayerTest::SetUp();
        testsupport::UseGameAssets();
        // The first call adds floor 0 and the second floor 1. Rows are listed from the top, so the
        // 'E' in the first of three rows stands at (2, 2).
        room.Floor({"....", "....", "...."});
        room.Floor({"..E.", "....", "...."});
        // The factory runs when the room is built, not here. That is why a test can still clear
        // withWalkTo after SetUp, as long as it does so before BuildDoor.
        room.Letter('E', [this](eng::GameObject& o) {
            auto* d = o.AddComponent<EntranceDoor>();
            // Wrong way round, so that the door's own initialization shows.
            d->doorOpen = eng::GameObject::Create("Open", o.transform());
            d->doorClose = eng::GameObject::Create("Closed", o.transform());
            d->doorClose->SetActive(false);
            d->oPlayer = eng::Resources::Load<eng::TemplateAsset>("player/Player");
            if (withWalkTo) {
                eng::GameObject* point = eng::GameObject::Create("WalkToPoint", o.transform());
                // One cell down from the door, so from (2, 2) the figure walks to (2, 1).
                point->transform()->SetLocalPosition({0.0f, -1.0f, 0.0f});
                d->walkToPoint = point->transform();
            }
            return d;
        });
    }

    // The cast is unchecked and holds because the 'E' factory returns an EntranceDoor. Call it
    // once per test, after the flags are set.
    EntranceDoor& BuildDoor() {
        room.Build();
        return *static_cast<EntranceDoor*>(room.Find('E'));
    }

    // As the room does it: spawn, then hand the figure its grid and registry.
    PlayerMovement& SpawnThrough(EntranceDoor& door, float duration) {
        eng::GameObject* figure = door.SpawnPlayer(duration);
        EXPECT_NE(figure, nullptr);
        // Stored in the fixture's player as well, because Position and Swipe work on that one.
        player = figure->GetComponent<PlayerMovement>();
        player->GridManager = &room.grid();
        player->ObjectManager = &room.objects();
        return *player;
    }

    bool withWalkTo = true;
};

TEST_F(EntranceDoorTest, SpawnsTheFigureInTheDoorwayAndWalksItInToItsFloor) {
    EntranceDoor& door = BuildDoor();
    EXPECT_EQ(door.CurrentFloor, 1);
    PlayerMovement& figure = SpawnThrough(door, 1.0f);
    auto* collider = figure.GetComponent<eng::BoxCollider2D>();

    EXPECT_EQ(Position(), room.Center(2, 2, 1)) << "created in the doorway";
    EXPECT_FALSE(figure.CanMove);
    EXPECT_TRUE(collider->isTrigger) << "it blocks nothing while it walks in";
    EXPECT_EQ(figure.CurrentFloor(), 1);

    Seconds(0.5f);
    EXPECT_FALSE(figure.CanMove);
    // Doorway and target are one cell apart, so after half of the one second the figure is half a
    // cell above the target.
    EXPECT_NEAR(Position().y, room.Center(2, 1, 1).y + 0.5f, 0.05f) << "halfway at a steady pace";
    Swipe(Direction::Left);
    EXPECT_EQ(figure.amountOfSwipes(), 0) << "no input during the walk-in";

    Seconds(0.5f);
    EXPECT_TRUE(figure.CanMove);
    EXPECT_FALSE(collider->isTrigger);
    EXPECT_EQ(Position(), room.Center(2, 1, 1));
    EXPECT_EQ(figure.transform()->parent(), &room.Container(1)) << "under the door's floor";
    EXPECT_EQ(figure.sortingGroup->sortingLayerName, "Interactions1");

    // Initialize connected the input: the figure now takes swipes.
    Swipe(Direction::Left);
    // A count of 1 also shows that the swipe made during the walk-in was dropped and not kept for
    // later.
    EXPECT_EQ(figure.amountOfSwipes(), 1);
    EXPECT_FALSE(figure.CanMove);
}

TEST_F(EntranceDoorTest, SequenceOpensForItsDurationThenCloses) {
    EntranceDoor& door = BuildDoor();
    EXPECT_FALSE(door.doorOpen->activeSelf()) << "initialization closes the door";
    EXPECT_TRUE(door.doorClose->activeSelf());
    // The tallies are attached after the build, so closing the door during initialization cannot
    // be counted.
    EventTally& opened = EventTally::On(door.onOpenDoor, "Opened");
    EventTally& closed = EventTally::On(door.onCloseDoor, "Closed");

    door.StartRoutine(door.PlaySequence(1.0f));
    // No frame has run yet: the routine opens the door within StartRoutine itself.
    EXPECT_EQ(opened.count, 1);
    EXPECT_TRUE(door.doorOpen->activeSelf());
    EXPECT_FALSE(door.doorClose->activeSelf());
    // The two waits bracket the one-second duration, with the door still open at 0.95 s and closed
    // at 1.05 s.
    Seconds(0.95f);
    EXPECT_EQ(closed.count, 0);
    Seconds(0.1f);
    EXPECT_EQ(closed.count, 1);
    EXPECT_FALSE(door.doorOpen->activeSelf());
    EXPECT_TRUE(door.doorClose->activeSelf());
}

TEST_F(EntranceDoorTest, WithoutWalkToPointTheFigureStaysInTheDoorwayUnconnected) {
    withWalkTo = false;
    EntranceDoor& door = BuildDoor();
    eng::LogCapture log;
    PlayerMovement& figure = SpawnThrough(door, 1.0f);
    // The message names the object by its letter and cell, here 'E' at (2, 2).
    EXPECT_EQ(log.Count("walkToPoint is null (object 'E_2_2')"), 1);

    // Longer than the requested walk-in, so a late move or a late connection of the input would
    // show.
    Seconds(1.5f);
    EXPECT_EQ(Position(), room.Center(2, 2, 1));
    Swipe(Direction::Down);
    EXPECT_EQ(figure.amountOfSwipes(), 0) << "never initialized, so no input";
}

TEST_F(EntranceDoorTest, DisposeStopsTheWalkInWhereItIs) {
    EntranceDoor& door = BuildDoor();
    PlayerMovement& figure = SpawnThrough(door, 1.0f);
    Seconds(0.5f);
    // Called halfway, with the figure between two cells. Stopping neither moves it on to the
    // target nor puts it back, and the step that ends the walk-in and connects the input does not
    // run.
    door.Dispose();
    const glm::vec2 stoppedAt = Position();
    Seconds(1.0f);
    EXPECT_EQ(Position(), stoppedAt);
    Swipe(Direction::Down);
    EXPECT_EQ(figure.amountOfSwipes(), 0) << "the walk-in's end never came";
}

} // namespace
