#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/data/JsonFieldWriter.h"
#include "engine/data/Resources.h"
#include "engine/tilemap/Grid.h"
#include "engine/tilemap/Tilemap.h"
#include "engine/tilemap/TilemapRegistration.h"
#include "game/GameRegistration.h"
#include "game/grid/GridManager.h"
#include "game/grid/ObjectManager.h"
#include "game/level/Room.h"
#include "game/level/RoomMap.h"
#include "game/objects/Lava.h"
#include "game/objects/Wall.h"
#include "tests/support/EngineFixture.h"

using namespace game;

namespace {

// A resource path without its extension; the test that opens the file itself adds ".tmj".
constexpr const char* kCorridor = "levels/test/corridor";

class RoomMapTest : public testsupport::EngineTest {
protected:
    // Component types and the asset root have to be set before a test loads a map, so the fixture
    // does it once for all of them.
    RoomMapTest() {
        RegisterGameComponents();
        eng::RegisterTilemapComponents();
        eng::Resources::SetRoot(TD_ASSET_DIR);
    }

    // The path starts below the root, as in "Grid/Wall0/Wall0Rim". A path that leads nowhere gives
    // null.
    static eng::GameObject* At(eng::GameObject* root, const std::string& path) {
        eng::Transform* t = root->transform()->Find(path);
        return t ? t->gameObject() : nullptr;
    }

    template <class T>
    static std::vector<std::string> Names(const std::vector<eng::Ref<T>>& refs) {
        std::vector<std::string> names;
        for (const auto& r : refs) names.push_back(r ? r->gameObject()->Name() : "<none>");
        return names;
    }
};

TEST_F(RoomMapTest, Corridor_LoadsQuietlyWithTheGridWiredToItsLayers) {
    // Opened before the load, so that a warning from any stage of it fails the comparison with the
    // empty list below.
    eng::LogCapture capture;
    eng::GameObject* root = RoomMap::Load(kCorridor);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(capture.Texts(), std::vector<std::string>{});
    EXPECT_EQ(root->Name(), "corridor");

    auto* grid = At(root, "Grid")->GetComponent<GridManager>();
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->grid.Get(), At(root, "Grid")->GetComponent<eng::Grid>());
    EXPECT_EQ(Names(grid->floors), (std::vector<std::string>{"Floor0", "Floor1"}));
    EXPECT_EQ(Names(grid->walls), (std::vector<std::string>{"Wall0", "Wall1"}));
    EXPECT_EQ(Names(grid->lavaTiles), (std::vector<std::string>{"Lava0", "Lava1"}));
    EXPECT_EQ(grid->objectManager.Get(), At(root, "Objects")->GetComponent<ObjectManager>());
    // Loading alone selects the lowest floor as the current one; nothing here sets it.
    EXPECT_EQ(grid->CurrentFloor.Get(), grid->floors[0].Get());

    // Every wall and lava layer carries its component, with the state the rules read; waking
    // the grid gave each its floor.
    for (int f = 0; f < 2; ++f) {
        SCOPED_TRACE(f);
        auto* wall = grid->walls[f]->GetComponent<Wall>();
        auto* lava = grid->lavaTiles[f]->GetComponent<Lava>();
        // Stops the test before the pointers are read, as a layer without its component gives
        // null.
        ASSERT_TRUE(wall && lava);
        EXPECT_EQ(wall->InteractableType, InteractableType::Wall);
        EXPECT_EQ(wall->playerState, PlayerState::Stop);
        EXPECT_EQ(wall->CurrentFloor, f);
        EXPECT_EQ(lava->playerState, PlayerState::InLava);
        EXPECT_EQ(lava->CurrentFloor, f);
    }
    // Floor 0's walls are on the group's child layer; the group's own layer is empty.
    EXPECT_EQ(grid->walls[0]->tileCount(), 0);
    ASSERT_NE(At(root, "Grid/Wall0/Wall0Rim"), nullptr);
    EXPECT_GT(At(root, "Grid/Wall0/Wall0Rim")->GetComponent<eng::Tilemap>()->tileCount(), 0);
    // Floor 1 has no lava, yet its empty layer is still there, so the floor index fits all three
    // layer lists.
    EXPECT_EQ(grid->lavaTiles[1]->tileCount(), 0);
    EXPECT_EQ(grid->floors[1]->GetTile({3, 4, 0})->sprite, "tiles/tourist/ground");
}

TEST_F(RoomMapTest, Corridor_RegistryCollectsOneContainerPerFloor) {
    eng::GameObject* root = RoomMap::Load(kCorridor);
    ASSERT_NE(root, nullptr);
    auto* registry = At(root, "Objects")->GetComponent<ObjectManager>();
    eng::LogCapture capture;
    // The test collects the floors and the objects itself, and only then reads floors(). The
    // capture starts after the load, so it covers just these calls.
    registry->GetFloors();
    registry->GetInteractables();
    EXPECT_FALSE(capture.Contains("no floors"));
    ASSERT_EQ(registry->floors().size(), 2u);
    EXPECT_EQ(registry->floors()[0]->gameObject()->Name(), "Objects0");
    EXPECT_EQ(registry->floors()[1]->gameObject()->Name(), "Objects1");
    EXPECT_EQ(registry->GetFloorTransformByIndex(1), At(root, "Objects/Objects1")->transform());

    // The start marker is on floor 1, at the centre of cell (3, 4).
    eng::GameObject* start = At(root, "Objects/Objects1/PlayerStart#1");
    ASSERT_NE(start, nullptr);
    // Only x and y are compared; the marker's depth is left open.
    EXPECT_EQ(glm::vec2(start->transform()->position()), glm::vec2(3.5f, 4.5f));
}

TEST_F(RoomMapTest, Corridor_ProbesMeetTheWallTheEdgeAndTheLava) {
    eng::GameObject* root = RoomMap::Load(kCorridor);
    ASSERT_NE(root, nullptr);
    auto* registry = At(root, "Objects")->GetComponent<ObjectManager>();
    registry->GetFloors();
    registry->GetInteractables();
    auto* grid = At(root, "Grid")->GetComponent<GridManager>();
    const Wall* wall0 = grid->walls[0]->GetComponent<Wall>();
    const Wall* wall1 = grid->walls[1]->GetComponent<Wall>();
    const Lava* lava0 = grid->lavaTiles[0]->GetComponent<Lava>();

    struct Case {
        const char* what;
        glm::vec2 from;
        int floor;
        Direction dir;
        glm::vec2 target;
        PlayerState state;
        MoveType move;
        int toFloor;
        const InteractableObject* hit;
    };
    const std::vector<Case> cases = {
        {"the corridor's end",
         {6.5f, 4.5f},
         1,
         Direction::Right,
         {6.5f, 4.5f},
         PlayerState::Stop,
         MoveType::Slide,
         1,
         wall1},
        {"along the corridor",
         {3.5f, 4.5f},
         1,
         Direction::Right,
         {4.5f, 4.5f},
         PlayerState::Alive,
         MoveType::Slide,
         1,
         nullptr},
        // Off the left end: one step along and one row down, on floor 0.
        {"the edge, sideways",
         {2.5f, 4.5f},
         1,
         Direction::Left,
         {1.5f, 3.5f},
         PlayerState::Alive,
         MoveType::Jump,
         0,
         nullptr},
        {"the edge, straight down",
         {3.5f, 4.5f},
         1,
         Direction::Down,
         {3.5f, 3.5f},
         PlayerState::Falling,
         MoveType::Jump,
         0,
         nullptr},
        {"the lava", {4.5f, 2.5f}, 0, Direction::Right, {5.5f, 2.5f}, PlayerState::InLava, MoveType::Slide, 0, lava0},
        // A wall of the group's child layer answers with the group's Wall.
        {"floor 0's rim", {1.5f, 1.5f}, 0, Direction::Left, {1.5f, 1.5f}, PlayerState::Stop, MoveType::Slide, 0, wall0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlayerMoveStep step = grid->GetMovement(c.from, c.dir, c.floor, 1);
        EXPECT_TRUE(step.HasChecked);
        EXPECT_NEAR(step.TargetPosition.x, c.target.x, 1e-5);
        EXPECT_NEAR(step.TargetPosition.y, c.target.y, 1e-5);
        EXPECT_EQ(step.PlayerState, c.state);
        EXPECT_EQ(step.MoveType, c.move);
        EXPECT_EQ(step.FloorIndex, c.toFloor);
        EXPECT_EQ(step.ObjectToHit.Get(), c.hit);
    }
}

TEST_F(RoomMapTest, MapProperties_SetTheRoomsDirectionsAndCameraOffset) {
    // Read as plain JSON so that properties can be added in memory, leaving the map on disk as it
    // is for the other tests.
    std::ifstream in(std::string(TD_ASSET_DIR) + "/" + kCorridor + ".tmj");
    nlohmann::json doc = nlohmann::json::parse(in);
    // Replaces whatever properties the map had. The three entries cover a bare field name, a name
    // with its component in front, and a field with a leading underscore; two of the values also
    // have spaces after the commas.
    doc["properties"] = {
        {{"name", "introDirection"}, {"type", "string"}, {"value", "0,-1"}},
        {{"name", "Room.outroDirection"}, {"type", "string"}, {"value", "1, 0"}},
        {{"name", "_cameraOffsetPosition"}, {"type", "string"}, {"value", "1.5, 2, -10"}},
    };
    std::optional<eng::TiledMap> map = eng::TiledMap::FromJson(doc, "corridor.tmj");
    ASSERT_TRUE(map);
    eng::LogCapture capture;
    // Takes the steps one by one, with RoomMap's own rules, because the changed map exists only in
    // memory and has no path to load from.
    eng::GameObject* root = eng::TiledImporter::Instantiate(eng::TiledImporter(RoomMap::Rules()).Convert(*map));
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(capture.Texts(), std::vector<std::string>{});

    auto* room = root->GetComponent<Room>();
    ASSERT_NE(room, nullptr);
    EXPECT_EQ(room->introDirection, glm::vec2(0.0f, -1.0f));
    EXPECT_EQ(room->outroDirection, glm::vec2(1.0f, 0.0f));
    // The offset is the room's own; its fields as a scene would write them show it.
    eng::JsonFieldWriter fields(eng::PathNamer(root->transform()));
    room->Reflect(fields);
    // These numbers are exact in a float, so comparing the JSON for equality needs no tolerance.
    EXPECT_EQ(fields.result()["_cameraOffsetPosition"], nlohmann::json({1.5, 2.0, -10.0}));
}

TEST_F(RoomMapTest, MissingMap_LogsOneLineAndGivesNone) {
    eng::LogCapture capture;
    EXPECT_EQ(RoomMap::Load("levels/test/no_such_room"), nullptr);
    // Comparing the whole log, not searching it, also rules out any further message. The line
    // names the path relative to the asset root, with the extension added.
    EXPECT_EQ(capture.Texts(), std::vector<std::string>{"levels/test/no_such_room.tmj: file not found"});
}

} // namespace
