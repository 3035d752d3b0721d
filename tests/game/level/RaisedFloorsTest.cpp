#include "game/level/RaisedFloors.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/data/Resources.h"
#include "engine/render/SortingGroup.h"
#include "engine/tilemap/Tilemap.h"
#include "engine/tilemap/TilemapRegistration.h"
#include "game/GameRegistration.h"
#include "game/grid/GridManager.h"
#include "game/level/RoomMap.h"
#include "game/objects/Stairs.h"
#include "tests/support/EngineFixture.h"

namespace {

using game::RaisedFloors;
using Rows = std::vector<std::string>;

// A sketch, top row first: '#' the upper floor's block over a lower floor, '.' a lower floor
// alone, ' ' nothing at all.
void Read(const Rows& rows, RaisedFloors::Cells& block, RaisedFloors::Cells& below) {
    for (size_t r = 0; r < rows.size(); ++r)
        for (size_t x = 0; x < rows[r].size(); ++x) {
            const RaisedFloors::Cell cell{static_cast<int>(x), static_cast<int>(rows.size() - 1 - r)};
            if (rows[r][x] == '#') block.insert(cell);
            if (rows[r][x] != ' ') below.insert(cell);
        }
}

// The cells of `cells` drawn over the sketch's area as 'x', the rest as '.'.
Rows Draw(const RaisedFloors::Cells& cells, const Rows& like) {
    Rows rows(like.size(), std::string(like.front().size(), '.'));
    for (const auto& [x, y] : cells) {
        const int r = static_cast<int>(like.size()) - 1 - y;
        if (r >= 0 && r < static_cast<int>(rows.size()) && x >= 0 && x < static_cast<int>(rows[r].size()))
            rows[r][x] = 'x';
        else
            rows.push_back("outside: " + std::to_string(x) + "," + std::to_string(y));
    }
    return rows;
}

struct PlaceCase {
    const char* what;
    Rows room;
    Rows front, shadow, sideEast, sideWest, back;
};

TEST(RaisedFloorsTest, Place_PutsEachPieceWhereTheBlockEndsOverALowerFloor) {
    const PlaceCase cases[] = {
        {"a block on open ground: every side, no piece on the block itself",
         {"......", "......", ".##...", ".##...", "......", "......"},
         {"......", "......", "......", "......", ".xx...", "......"},
         {"......", "......", "......", "......", "......", ".xx..."},
         {"......", "......", "...x..", "...x..", "......", "......"},
         {"......", "......", "x.....", "x.....", "......", "......"},
         {"......", ".xx...", "......", "......", "......", "......"}},
        {"nothing below outside the room; a one-cell gap gets both sides",
         {"###", "#.#", "#.#"},
         {"...", ".x.", "..."},
         {"...", "...", ".x."},
         {"...", ".x.", ".x."},
         {"...", ".x.", ".x."},
         {"...", "...", "..."}},
        {"a trench one row deep: front and rim meet, no shadow falls on the block",
         {"##", "..", "##"},
         {"..", "xx", ".."},
         {"..", "..", ".."},
         {"..", "..", ".."},
         {"..", "..", ".."},
         {"..", "xx", ".."}},
        {"a hole in the lower floor takes no piece",
         {"#.", "  "},
         {"..", ".."},
         {"..", ".."},
         {".x", ".."},
         {"..", ".."},
         {"..", ".."}},
    };
    for (const PlaceCase& c : cases) {
        SCOPED_TRACE(c.what);
        RaisedFloors::Cells block, below;
        Read(c.room, block, below);
        const auto pieces = RaisedFloors::Place(block, below);
        EXPECT_EQ(Draw(pieces[RaisedFloors::Front], c.room), c.front) << "front";
        EXPECT_EQ(Draw(pieces[RaisedFloors::Shadow], c.room), c.shadow) << "shadow";
        EXPECT_EQ(Draw(pieces[RaisedFloors::SideEast], c.room), c.sideEast) << "side east";
        EXPECT_EQ(Draw(pieces[RaisedFloors::SideWest], c.room), c.sideWest) << "side west";
        EXPECT_EQ(Draw(pieces[RaisedFloors::Back], c.room), c.back) << "back";
    }
}

class RaisedFloorsRoomTest : public testsupport::EngineTest {
protected:
    RaisedFloorsRoomTest() {
        game::RegisterGameComponents();
        eng::RegisterTilemapComponents();
        eng::Resources::SetRoot(TD_ASSET_DIR);
    }
};

// The largest room: its upper floor's walls count as the block, the pieces lie on floor 0's
// layer between that floor's tiles and its stairs, so the stairs show and stand on the face.
TEST_F(RaisedFloorsRoomTest, ShippedRoom_LaysThePiecesBetweenTheLowerFloorsTilesAndItsStairs) {
    eng::GameObject* root = game::RoomMap::Load("levels/theme2/Forge12");
    ASSERT_NE(root, nullptr);
    auto* grid = root->GetComponentInChildren<game::GridManager>();
    ASSERT_NE(grid, nullptr);
    auto* stairs = root->GetComponentInChildren<game::Stairs>();
    ASSERT_NE(stairs, nullptr);
    stairs->Initialize();
    const auto* stairsGroup = stairs->GetComponent<eng::SortingGroup>();
    ASSERT_NE(stairsGroup, nullptr);
    ASSERT_EQ(stairsGroup->sortingLayerName, "Floor0");

    for (const auto* list : {&grid->floors, &grid->walls, &grid->lavaTiles})
        for (const auto& layer : *list) {
            ASSERT_TRUE(layer);
            EXPECT_LT(layer->sortingOrder, stairsGroup->sortingOrder) << layer->gameObject()->Name();
        }

    const auto piece = [&](const char* name) -> eng::Tilemap* {
        eng::Transform* t = grid->transform()->Find(name);
        return t ? t->gameObject()->GetComponent<eng::Tilemap>() : nullptr;
    };
    const eng::Tilemap* front = piece("Floor1Front");
    ASSERT_NE(front, nullptr);
    EXPECT_EQ(front->sortingLayerName, "Floor0");
    EXPECT_GT(front->sortingOrder, grid->floors[0]->sortingOrder);
    EXPECT_LT(front->sortingOrder, stairsGroup->sortingOrder);
    // Map row 6 holds the upper floor's front wall with one gap, at column 3 (game row 5).
    EXPECT_TRUE(front->HasTile({3, 5, 0})) << "the gap in the front wall shows the face";
    for (int x : {0, 1, 2, 4, 8, 9}) EXPECT_TRUE(front->HasTile({x, 4, 0})) << "under the front wall, column " << x;
    EXPECT_FALSE(front->HasTile({3, 4, 0})) << "the gap's own cell below is lower still";
    for (const char* name : {"Floor1Shadow", "Floor1SideEast", "Floor1SideWest", "Floor1Back"})
        EXPECT_NE(piece(name), nullptr) << name;
    const eng::Tilemap* west = piece("Floor1SideWest");
    ASSERT_NE(west, nullptr);
    const eng::Tile* mirrored = west->GetTile({3, 5, 0});
    ASSERT_NE(mirrored, nullptr);
    EXPECT_TRUE(mirrored->flipX) << "the west side is the east one mirrored";
    eng::Engine::Current().DestroyImmediate(root);
}

} // namespace
