/*
 * Builds rooms from map files and checks where the figure starts: on the player start if the map
 * has one, otherwise at the entrance door's walk-to point. A map that cannot be read has to give
 * null and an error text. The last test also runs the engine until the figure has entered the
 * room.
 */
#include "game/level/RoomBuilder.h"

#include <string>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/grid/PlayerMovement.h"
#include "game/level/Room.h"
#include "game/objects/EntranceDoor.h"
#include "tests/game/objects/GameAssets.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/GameServicesFixture.h"

namespace {

using game::RoomBuilder;

class RoomBuilderTest : public testsupport::GameServicesTest {
protected:
    void SetUp() override {
        GameServicesTest::SetUp();
        testsupport::UseGameAssets();
        // Created after the services and assets are in place, and before any test builds a room.
        engine = std::make_unique<eng::Engine>(std::make_unique<eng::HeadlessPlatform>());
    }
    void TearDown() override {
        // The engine goes first, so that the services outlive the objects it holds.
        engine.reset();
        GameServicesTest::TearDown();
    }
    // A failed build is reported here but still returns null, so callers assert on the result
    // before using it.
    game::Room* Build(const std::string& map) {
        std::string error;
        game::Room* room = RoomBuilder::Build(map, nullptr, error);
        EXPECT_TRUE(room) << error;
        if (room) room->GetInteractables();
        return room;
    }
    std::unique_ptr<eng::Engine> engine;
};

TEST_F(RoomBuilderTest, TheStartIsThePlayerStart_ElseTheEntranceDoorsWalkToPoint) {
    game::Room* corridor = Build("levels/test/corridor");
    ASSERT_TRUE(corridor);
    auto start = RoomBuilder::FindStart(*corridor);
    ASSERT_TRUE(start);
    EXPECT_TRUE(start->point->Name().starts_with("PlayerStart"));
    EXPECT_EQ(start->floor, 1);

    game::Room* doorway = Build("levels/tourist/Tourist1");
    ASSERT_TRUE(doorway);
    start = RoomBuilder::FindStart(*doorway);
    ASSERT_TRUE(start);
    EXPECT_EQ(start->point, doorway->GetComponentInChildren<game::EntranceDoor>(true)->walkToPoint.Get());
    EXPECT_EQ(start->floor, 0);
}

TEST_F(RoomBuilderTest, AMapThatCannotBeReadIsAnError) {
    std::string error;
    // Calls the builder directly, since the Build helper would count the expected null as a
    // failure.
    EXPECT_EQ(RoomBuilder::Build("levels/none/Missing", nullptr, error), nullptr);
    EXPECT_NE(error.find("cannot read map 'levels/none/Missing'"), std::string::npos) << error;
}

TEST_F(RoomBuilderTest, ARoomWithoutAnEntranceDoor_StartsItsFigureOnThePlayerStart) {
    game::Room* room = Build("levels/test/fences");
    ASSERT_TRUE(room);
    room->Initiliaze(false, 1, false);
    // The figure appears only after the entrance delay. At 60 frames a second a delay of 0.5 would
    // give 30 frames, and two more leave room for rounding.
    engine->RunFrames(static_cast<int>(room->entranceDelay * 60) + 2);
    ASSERT_NE(room->player(), nullptr);
    auto* figure = room->player()->GetComponent<game::PlayerMovement>();
    EXPECT_EQ(figure->GridManager.Get(), room->gridManager.Get());
    EXPECT_EQ(figure->ObjectManager.Get(), room->objectManager.Get());
    EXPECT_TRUE(figure->CanMove);
    const glm::vec3 start = RoomBuilder::FindStart(*room)->point->position();
    // Compared exactly, without a tolerance: the figure must stand on the start point itself.
    EXPECT_EQ(figure->transform()->position(), start);
}

} // namespace
