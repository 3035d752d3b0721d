#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include <glm/glm.hpp>

#include "engine/tilemap/Tilemap.h"
#include "tests/support/EngineFixture.h"

using namespace eng;

namespace {

class TilemapTest : public testsupport::EngineTest {
protected:
    // Runs after the EngineTest base has been constructed, because C++ builds base classes before
    // member initialisers. The object's name matters too: the refusal test looks for it in the
    // log.
    Tilemap* tiles = GameObject::Create("Floor0")->AddComponent<Tilemap>();
};

bool CellLess(const glm::ivec3& a, const glm::ivec3& b) { return std::tie(a.x, a.y, a.z) < std::tie(b.x, b.y, b.z); }

// Cells that a careless packing would fold onto each other or onto their neighbours.
const std::vector<glm::ivec3> kTrickyCells = {
    {0, 0, 0},
    {-1, 0, 0},
    {0, -1, 0},
    {0, 0, -1},
    {0, 0, 1},
    {1, 0, 0},
    {Tilemap::kMaxXY, Tilemap::kMinXY, 0},
    {Tilemap::kMinXY, Tilemap::kMaxXY, 0},
    {Tilemap::kMaxXY, Tilemap::kMaxXY, Tilemap::kMaxZ},
    {Tilemap::kMinXY, Tilemap::kMinXY, Tilemap::kMinZ},
    {-300, 70000, 0},
};

TEST_F(TilemapTest, TrickyCells_StayDistinctAndComeBackUnchanged) {
    // Every cell gets its own id and sprite, so if two cells shared a key the later one would
    // overwrite the earlier, and both the count and the earlier cell's id would be wrong.
    for (size_t i = 0; i < kTrickyCells.size(); ++i)
        tiles->SetTile(kTrickyCells[i], Tile{static_cast<uint32_t>(i + 1), "s" + std::to_string(i)});

    ASSERT_EQ(tiles->tileCount(), static_cast<int>(kTrickyCells.size()));
    for (size_t i = 0; i < kTrickyCells.size(); ++i) {
        const Tile* tile = tiles->GetTile(kTrickyCells[i]);
        ASSERT_NE(tile, nullptr) << i;
        EXPECT_EQ(tile->id, i + 1);
        EXPECT_EQ(tile->sprite, "s" + std::to_string(i));
        EXPECT_TRUE(tiles->HasTile(kTrickyCells[i]));
    }
    std::vector<glm::ivec3> seen;
    tiles->ForEachTile([&](const glm::ivec3& cell, const Tile&) { seen.push_back(cell); });
    std::vector<glm::ivec3> expected = kTrickyCells;
    std::sort(seen.begin(), seen.end(), CellLess);
    std::sort(expected.begin(), expected.end(), CellLess);
    EXPECT_EQ(seen, expected);
}

TEST_F(TilemapTest, Lookups_AnswerOnlyForUsedCells) {
    tiles->SetTile({2, 3, 0}, Tile{7, "floor/stone"});
    EXPECT_TRUE(tiles->HasTile({2, 3, 0}));
    EXPECT_FALSE(tiles->HasTile({3, 2, 0}));
    EXPECT_FALSE(tiles->HasTile({2, 3, 1}));
    EXPECT_EQ(tiles->GetTile({3, 2, 0}), nullptr);

    // Setting a used cell replaces the whole tile, flip included, and leaves the count at 1.
    tiles->SetTile({2, 3, 0}, Tile{8, "floor/moss", true});
    EXPECT_EQ(tiles->tileCount(), 1);
    EXPECT_EQ(tiles->GetTile({2, 3, 0})->sprite, "floor/moss");
    EXPECT_TRUE(tiles->GetTile({2, 3, 0})->flipX);

    EXPECT_TRUE(tiles->RemoveTile({2, 3, 0}));
    // Removing from an empty cell reports false instead of failing.
    EXPECT_FALSE(tiles->RemoveTile({2, 3, 0}));
    EXPECT_FALSE(tiles->HasTile({2, 3, 0}));
    EXPECT_EQ(tiles->tileCount(), 0);
}

TEST_F(TilemapTest, CellOutsidePackableRange_IsRefusedWithOneLine) {
    LogCapture capture;
    const glm::ivec3 far{Tilemap::kMaxXY + 1, 0, 0};
    tiles->SetTile(far, Tile{1, "x"});
    EXPECT_EQ(tiles->tileCount(), 0);
    EXPECT_FALSE(tiles->HasTile(far));
    EXPECT_EQ(tiles->GetTile(far), nullptr);
    // It must not land on the cell its truncated key would name.
    EXPECT_FALSE(tiles->HasTile({Tilemap::kMinXY, 0, 0}));
    // One line for SetTile, HasTile and GetTile together: asking about a cell out of range must
    // not add to the log.
    ASSERT_EQ(capture.Lines().size(), 1u);
    EXPECT_TRUE(capture.Contains("'Floor0'"));
}

TEST_F(TilemapTest, CellBounds_GrowWithTilesAndShrinkAfterRemoval) {
    EXPECT_TRUE(tiles->cellBounds().empty());
    EXPECT_EQ(tiles->cellBounds().size(), glm::ivec3(0));

    tiles->SetTile({-2, 5, 0}, Tile{1});
    tiles->SetTile({4, -1, 0}, Tile{1});
    tiles->SetTile({1, 1, 0}, Tile{1});
    CellBounds b = tiles->cellBounds();
    EXPECT_EQ(b.min, glm::ivec3(-2, -1, 0));
    EXPECT_EQ(b.max, glm::ivec3(4, 5, 0));
    EXPECT_EQ(b.size(), glm::ivec3(7, 7, 1));

    tiles->RemoveTile({4, -1, 0});
    tiles->SetTile({0, 6, 0}, Tile{1}); // added while the bounds wait to be recomputed
    b = tiles->cellBounds();
    EXPECT_EQ(b.min, glm::ivec3(-2, 1, 0));
    EXPECT_EQ(b.max, glm::ivec3(1, 6, 0));

    tiles->ClearAllTiles();
    EXPECT_EQ(tiles->tileCount(), 0);
    EXPECT_TRUE(tiles->cellBounds().empty());
    tiles->SetTile({3, 3, 0}, Tile{1});
    EXPECT_EQ(tiles->cellBounds().min, glm::ivec3(3, 3, 0));
    EXPECT_EQ(tiles->cellBounds().max, glm::ivec3(3, 3, 0));
}

} // namespace
