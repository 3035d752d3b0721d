#include <gtest/gtest.h>

#include <climits>
#include <limits>
#include <vector>

#include <glm/glm.hpp>

#include "engine/tilemap/Grid.h"
#include "engine/tilemap/Tilemap.h"
#include "tests/support/EngineFixture.h"

using namespace eng;

namespace {

class GridTest : public testsupport::EngineTest {
protected:
    // Makes a new object on each call, so grids made earlier in a test stay as they were. A scale
    // of -1 on x gives a mirrored grid.
    Grid* MakeGrid(glm::vec3 position, glm::vec3 scale, glm::vec3 cellSize = Grid::kDefaultCellSize) {
        GameObject* go = GameObject::Create("Grid");
        go->transform()->SetLocalPosition(position);
        go->transform()->SetLocalScale(scale);
        Grid* grid = go->AddComponent<Grid>();
        grid->cellSize = cellSize;
        return grid;
    }
};

// Compares axis by axis with a small tolerance, since positions pass through float transforms.
void ExpectNear(glm::vec3 actual, glm::vec3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5);
    EXPECT_NEAR(actual.y, expected.y, 1e-5);
    EXPECT_NEAR(actual.z, expected.z, 1e-5);
}

struct Layout {
    const char* name;
    glm::vec3 position;
    glm::vec3 scale;
    glm::vec3 cellSize;
};

const Layout kPlain{"plain", {0, 0, 0}, {1, 1, 1}, Grid::kDefaultCellSize};
// The cell sides differ, so swapping x and y in a division or a half-cell offset would show.
const Layout kShifted{"shifted, 2x0.5 cells", {10, 5, 0}, {1, 1, 1}, {2, 0.5f, 0}};
// Local x is 10 minus world x here, so cells count leftwards from world x = 10.
const Layout kMirrored{"mirrored", {10, 0, 0}, {-1, 1, 1}, Grid::kDefaultCellSize};

TEST_F(GridTest, WorldToCell_FloorsLocalPositionInEveryLayout) {
    struct Case {
        Layout layout;
        glm::vec3 world;
        glm::ivec3 cell;
    };
    const std::vector<Case> cases = {
        {kPlain, {0, 0, 0}, {0, 0, 0}},
        {kPlain, {0.5f, 0.5f, 0}, {0, 0, 0}},
        {kPlain, {0.999f, 1.0f, 0}, {0, 1, 0}},
        {kPlain, {-0.5f, 0.2f, 0}, {-1, 0, 0}}, // floor, not truncation
        {kPlain, {-0.0001f, -2.5f, 0}, {-1, -3, 0}},
        {kPlain, {3.5f, 2.5f, 7}, {3, 2, 0}}, // a flat z axis ignores depth
        {kShifted, {13, 5.75f, 0}, {1, 1, 0}},
        {kShifted, {9.9f, 4.9f, 0}, {-1, -1, 0}},
        {kMirrored, {9.5f, 0.5f, 0}, {0, 0, 0}},
        {kMirrored, {10.5f, 0.5f, 0}, {-1, 0, 0}}, // world right of the origin is cell left
        {kMirrored, {7.2f, -0.5f, 0}, {2, -1, 0}},
    };
    for (const Case& c : cases) {
        Grid* grid = MakeGrid(c.layout.position, c.layout.scale, c.layout.cellSize);
        EXPECT_EQ(grid->WorldToCell(c.world), c.cell)
            << c.layout.name << " at (" << c.world.x << ", " << c.world.y << ")";
    }
}

TEST_F(GridTest, CellCornersAndCentres_FollowTheGridTransform) {
    struct Case {
        Layout layout;
        glm::ivec3 cell;
        glm::vec3 corner;
        glm::vec3 centre;
    };
    const std::vector<Case> cases = {
        {kPlain, {0, 0, 0}, {0, 0, 0}, {0.5f, 0.5f, 0}},    {kPlain, {-2, 3, 0}, {-2, 3, 0}, {-1.5f, 3.5f, 0}},
        {kShifted, {1, -2, 0}, {12, 4, 0}, {13, 4.25f, 0}}, {kMirrored, {0, 0, 0}, {10, 0, 0}, {9.5f, 0.5f, 0}},
        {kMirrored, {2, 1, 0}, {8, 1, 0}, {7.5f, 1.5f, 0}}, {kMirrored, {-1, 0, 0}, {11, 0, 0}, {10.5f, 0.5f, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layout.name);
        Grid* grid = MakeGrid(c.layout.position, c.layout.scale, c.layout.cellSize);
        ExpectNear(grid->CellToWorld(c.cell), c.corner);
        ExpectNear(grid->GetCellCenterWorld(c.cell), c.centre);
    }
}

TEST_F(GridTest, NonFinitePosition_FindsNoTile) {
    Grid* grid = MakeGrid({0, 0, 0}, {1, 1, 1});
    Tilemap* tiles = GameObject::Create("Floor0", grid->transform())->AddComponent<Tilemap>();
    // The only tile sits in the cell that a bad coordinate turned into 0 would hit, as the other
    // coordinate is 0.5 in each position below.
    tiles->SetTile({0, 0, 0}, Tile{1});
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    for (glm::vec3 world : {glm::vec3(nan, 0.5f, 0), glm::vec3(0.5f, -inf, 0), glm::vec3(1e30f, 0.5f, 0)}) {
        glm::ivec3 cell = tiles->WorldToCell(world);
        EXPECT_FALSE(tiles->HasTile(cell)) << cell.x << ", " << cell.y;
    }
    // NaN goes to INT_MIN and values out of range to the nearer end. A plain cast of these to int
    // is undefined in C++, so the result has to be chosen before casting.
    EXPECT_EQ(Grid::FloorToInt(nan), INT_MIN);
    EXPECT_EQ(Grid::FloorToInt(inf), INT_MAX);
    EXPECT_EQ(Grid::FloorToInt(-1e20), INT_MIN);
    EXPECT_EQ(Grid::FloorToInt(-0.5), -1);
}

// The probe floors floats without widening them; it must agree with the double path everywhere,
// around zero, where floats stop holding fractions and at the ends of int.
TEST_F(GridTest, FloorToInt_FloatAgreesWithDouble) {
    const float values[] = {0.0f,
                            -0.0f,
                            0.5f,
                            -0.5f,
                            -1.0f,
                            2.999999f,
                            -2.000001f,
                            8388607.5f,
                            -8388607.5f,
                            16777217.0f,
                            -16777216.0f,
                            2147483520.0f,
                            2147483648.0f,
                            -2147483648.0f,
                            -2147483904.0f,
                            1e20f,
                            -1e20f,
                            std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity(),
                            std::numeric_limits<float>::quiet_NaN()};
    for (const float v : values) EXPECT_EQ(Grid::FloorToInt(v), Grid::FloorToInt(static_cast<double>(v))) << v;
}

TEST_F(GridTest, CellCentre_MapsBackToItsCell) {
    for (const Layout& layout : {kPlain, kShifted, kMirrored}) {
        Grid* grid = MakeGrid(layout.position, layout.scale, layout.cellSize);
        // Covers 169 cells on both sides of the origin. A centre lies half a cell from its edges,
        // so rounding errors cannot push it into a neighbour.
        for (int x = -6; x <= 6; ++x)
            for (int y = -6; y <= 6; ++y)
                ASSERT_EQ(grid->WorldToCell(grid->GetCellCenterWorld({x, y, 0})), glm::ivec3(x, y, 0))
                    << layout.name << " cell (" << x << ", " << y << ")";
    }
}

TEST_F(GridTest, Tilemap_ConvertsInItsOwnSpaceUnderTheGrid) {
    Grid* grid = MakeGrid({10, 0, 0}, {-1, 1, 1});
    GameObject* layer = GameObject::Create("Floor0", grid->transform());
    layer->transform()->SetLocalPosition({1, 0.25f, 0});
    Tilemap* tiles = layer->AddComponent<Tilemap>();

    // Nothing links the two by hand; the Tilemap finds the grid through its parent.
    EXPECT_EQ(tiles->layoutGrid(), grid);
    // The layer's offset runs through the grid's mirror: local +1 is world -1.
    ExpectNear(tiles->GetCellCenterWorld({0, 0, 0}), {8.5f, 0.75f, 0});
    // Corner (2, 1) plus the layer's offset is (3, 1.25) in grid space, and 10 - 3 = 7 in the
    // world.
    ExpectNear(tiles->CellToWorld({2, 1, 0}), {7, 1.25f, 0});
    EXPECT_EQ(tiles->WorldToCell({8.5f, 0.75f, 0}), glm::ivec3(0, 0, 0));
    // World 9.1 is 0.9 in grid space and -0.1 in the layer's, hence column -1; 0.2 - 0.25 gives
    // row -1.
    EXPECT_EQ(tiles->WorldToCell({9.1f, 0.2f, 0}), glm::ivec3(-1, -1, 0));

    // Changed after the layer exists: the next query must use the new size. The centre is now (1,
    // 1) in the layer, (2, 1.25) in the grid and (8, 1.25) in the world.
    grid->cellSize = {2, 2, 0};
    ExpectNear(tiles->GetCellCenterWorld({0, 0, 0}), {8, 1.25f, 0});
}

TEST_F(GridTest, Tilemap_WithoutGrid_UsesUnitCellsAndWarnsOnce) {
    // Listens from before the layer exists, so the count covers its creation and both conversions:
    // one line in total.
    LogCapture capture;
    GameObject* layer = GameObject::Create("Loose");
    layer->transform()->SetLocalPosition({2, 0, 0});
    Tilemap* tiles = layer->AddComponent<Tilemap>();

    ExpectNear(tiles->GetCellCenterWorld({1, 1, 0}), {3.5f, 1.5f, 0});
    EXPECT_EQ(tiles->WorldToCell({1.5f, 0, 0}), glm::ivec3(-1, 0, 0));
    EXPECT_EQ(capture.Count("'Loose' has no Grid"), 1);
}

} // namespace
