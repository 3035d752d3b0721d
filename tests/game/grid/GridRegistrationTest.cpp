#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/Blueprint.h"
#include "engine/data/Template.h"
#include "engine/tilemap/Grid.h"
#include "engine/tilemap/Tilemap.h"
#include "engine/tilemap/TilemapRegistration.h"
#include "game/grid/GridManager.h"
#include "game/grid/GridRegistration.h"
#include "game/grid/ObjectManager.h"
#include "game/objects/InteractableObject.h"
#include "game/objects/Lava.h"
#include "game/objects/ObjectsRegistration.h"
#include "game/objects/Wall.h"
#include "tests/support/EngineFixture.h"

using namespace game;

namespace {

class GridRegistrationTest : public testsupport::EngineTest {
protected:
    GridRegistrationTest() {
        eng::RegisterTilemapComponents();
        RegisterGridComponents();
        RegisterObjectsComponents();
    }
};

// A room as a level template writes it: the grid's fields name its layers by path, the wall
// and lava components carry their kind and state, and an object stands on floor 0.
TEST_F(GridRegistrationTest, RoomTemplate_BuildsAGridThatProbes) {
    const nlohmann::json room = nlohmann::json::parse(R"({
      "name": "Room",
      "components": [
        {"type": "Grid"},
        {"type": "GridManager", "fields": {
          "grid": ":Grid", "floors": ["Floor0:Tilemap"], "walls": ["Wall0:Tilemap"],
          "lavaTiles": ["Lava0:Tilemap"], "objectManager": "Objects:ObjectManager",
          "CurrentFloor": "Floor0:Tilemap"}}],
      "children": [
        {"name": "Floor0", "components": [{"type": "Tilemap"}]},
        {"name": "Wall0", "components": [{"type": "Tilemap"},
          {"type": "Wall", "fields": {"InteractableType": "Wall", "playerState": "Stop"}}]},
        {"name": "Lava0", "components": [{"type": "Tilemap"},
          {"type": "Lava", "fields": {"playerState": "InLava"}}]},
        {"name": "Objects", "components": [{"type": "ObjectManager"}], "children": [
          {"name": "Floor0", "children": [
            {"name": "Coin", "transform": {"position": [2.5, 0.5]}, "components": [
              {"type": "InteractableObject", "fields": {"playerState": "Alive", "moveType": "Jump",
                                                        "IsBigger": false, "InteractableType": "Normal"}}]}]}]}]
    })");
    std::string error;
    auto blueprint = eng::Blueprint::ParseTemplate(room, "Room.json", error);
    ASSERT_TRUE(blueprint) << error;
    eng::LogCapture log;
    eng::GameObject* root = eng::Instantiate(*blueprint);
    ASSERT_NE(root, nullptr);
    // The streamed text is evaluated only when the check fails, and then there is at least one
    // line, so front() has something to return.
    EXPECT_TRUE(log.Lines().empty()) << log.Texts().front();

    auto* grid = root->GetComponent<GridManager>();
    ASSERT_EQ(grid->floors.size(), 1u);
    auto* registry = grid->objectManager.Get();
    ASSERT_NE(registry, nullptr);
    // The registry is filled by hand, floors first and then the objects, before the first probe
    // asks what stands in a cell.
    registry->GetFloors();
    registry->GetInteractables();
    // Ground covers x = 0 to 3, and the wall tile shares the last of these cells.
    for (int x = 0; x < 4; ++x) grid->floors[0]->SetTile({x, 0, 0}, {});
    grid->walls[0]->SetTile({3, 0, 0}, {});

    // (1.5, 0.5) lies in cell (1, 0), so the cell ahead is (2, 0) with the coin at its centre
    // (2.5, 0.5). A plain slide would reach the same point; the Jump shows that the coin answered
    // and that its fields were read from their JSON names.
    const PlayerMoveStep onCoin = grid->GetMovement({1.5f, 0.5f}, Direction::Right, 0, 1);
    EXPECT_EQ(onCoin.TargetPosition, glm::vec2(2.5f, 0.5f));
    EXPECT_EQ(onCoin.MoveType, MoveType::Jump);
    EXPECT_EQ(onCoin.PlayerState, PlayerState::Alive);
    // Goes on from the coin's cell towards the wall tile on (3, 0). The object met must be the
    // Wall component that sits beside the tilemap in Wall0.
    const PlayerMoveStep atWall = grid->GetMovement({2.5f, 0.5f}, Direction::Right, 0, 1);
    EXPECT_EQ(atWall.PlayerState, PlayerState::Stop);
    EXPECT_EQ(atWall.ObjectToHit.Get(), root->transform()->Find("Wall0")->gameObject()->GetComponent<Wall>());
}

} // namespace
