#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/tilemap/Grid.h"
#include "engine/tilemap/TiledMap.h"
#include "tests/support/EngineFixture.h"

using namespace eng;
using nlohmann::json;

namespace {

namespace fs = std::filesystem;

const fs::path kTiledDir = fs::path(TD_TEST_DATA_DIR) / "tiled";
// Name handed to the parser for rooms built in memory; the error cases expect to find it in the
// log line.
constexpr const char* kRoomName = "levels/test/room.tmj";

class TiledMapTest : public testsupport::EngineTest {};

// Parses the file afresh on each call, so a test may change its copy without touching another's.
// If the file can't be opened, json::parse throws on the empty input and the test fails there.
json RoomJson() {
    std::ifstream in(kTiledDir / "room.tmj");
    return json::parse(in);
}

// Searches top-level layers only; a child such as Bricks has to be reached through its group's own
// "layers" array. The result is a reference into doc, so writing to it edits the document.
json& LayerJson(json& doc, const std::string& name) {
    for (json& layer : doc["layers"])
        if (layer["name"] == name) return layer;
    throw std::runtime_error("fixture has no layer " + name);
}

json& ObjectJson(json& doc, const std::string& layer, int id) {
    for (json& object : LayerJson(doc, layer)["objects"])
        if (object["id"] == id) return object;
    throw std::runtime_error("fixture has no object " + std::to_string(id));
}

// Throws instead of returning null, so a missing layer fails the test with its name rather than
// crashing it. The reference points into map, which must outlive it.
const TiledLayer& LayerOf(const TiledMap& map, std::string_view name) {
    const TiledLayer* layer = map.FindLayer(name);
    if (!layer) throw std::runtime_error("no layer " + std::string(name));
    return *layer;
}

// Game cell -> (gid, flags) of a tile layer.
using Cells = std::map<std::pair<int, int>, std::pair<uint32_t, uint32_t>>;

// Keyed by game cell, so comparisons don't depend on the order in which the layer stores its
// cells. Two entries for one cell would collapse into the later one.
Cells GameCells(const TiledMap& map, const TiledLayer& layer) {
    Cells out;
    for (const TiledCell& c : layer.cells) {
        glm::ivec3 cell = map.ToGameCell(c.col, c.row);
        out[{cell.x, cell.y}] = {c.gid, c.flags};
    }
    return out;
}

TEST_F(TiledMapTest, Room_ReadsMapTilesetsAndLayerTreeWithoutComplaint) {
    LogCapture capture;
    auto map = TiledMap::Load(kTiledDir / "room.tmj");
    ASSERT_TRUE(map);
    EXPECT_TRUE(capture.Texts().empty()) << capture.Texts().front();
    EXPECT_TRUE(map->problems.empty());

    EXPECT_EQ(map->width, 6);
    EXPECT_EQ(map->height, 5);
    EXPECT_EQ(map->tileWidth, 16);
    EXPECT_EQ(map->tileHeight, 16);
    EXPECT_FALSE(map->infinite);

    std::vector<std::pair<std::string, TiledLayer::Kind>> top;
    for (const TiledLayer& l : map->layers) top.emplace_back(l.name, l.kind);
    using K = TiledLayer::Kind;
    const std::vector<std::pair<std::string, TiledLayer::Kind>> expected = {
        {"Floor0", K::Tile}, {"Floor1", K::Tile},     {"Wall0", K::Group},    {"Wall1", K::Tile},
        {"Lava0", K::Tile},  {"Objects0", K::Object}, {"Objects1", K::Object}};
    EXPECT_EQ(top, expected);

    const TiledLayer& wall0 = LayerOf(*map, "Wall0");
    ASSERT_EQ(wall0.layers.size(), 1u);
    EXPECT_EQ(wall0.layers[0].name, "Bricks");
    EXPECT_EQ(map->FindLayer("Bricks"), &wall0.layers[0]);
    EXPECT_EQ(map->FindLayer("Wall0/Bricks"), &wall0.layers[0]);
    EXPECT_EQ(map->FindLayer("Objects1/Bricks"), nullptr);
    EXPECT_TRUE(LayerOf(*map, "Wall1").cells.empty());

    const TiledLayer& lava = LayerOf(*map, "Lava0");
    EXPECT_FALSE(lava.visible);
    EXPECT_DOUBLE_EQ(lava.opacity, 0.75);
    EXPECT_DOUBLE_EQ(lava.offsetX, 8);
    EXPECT_DOUBLE_EQ(lava.offsetY, -4);

    ASSERT_EQ(map->tilesets.size(), 2u);
    const TiledTileset& tiles = map->tilesets[0];
    EXPECT_EQ(tiles.name, "tiles");
    EXPECT_EQ(tiles.firstGid, 1u);
    EXPECT_EQ(tiles.tileCount, 8);
    EXPECT_TRUE(tiles.source.empty());
    ASSERT_NE(tiles.FindTile(2), nullptr);
    EXPECT_EQ(tiles.FindTile(2)->className, "Lava"); // saved as "type"
    EXPECT_TRUE(tiles.FindTile(2)->properties.Find("deadly")->AsBool());
    EXPECT_EQ(tiles.FindTile(3)->className, "Wall"); // saved as "class"
    EXPECT_EQ(map->tilesets[1].source, "props.tsj");
    EXPECT_EQ(map->tilesets[1].firstGid, 9u);

    EXPECT_EQ(map->TilesetForGid(8), &map->tilesets[0]);
    EXPECT_EQ(map->TilesetForGid(9), &map->tilesets[1]);
    EXPECT_EQ(map->TilesetForGid(9 | TiledMap::kFlipHorizontal), &map->tilesets[1]);
    EXPECT_EQ(map->TilesetForGid(0), nullptr);
}

TEST_F(TiledMapTest, CustomProperties_KeepTheirTypes) {
    auto map = TiledMap::Load(kTiledDir / "room.tmj");
    ASSERT_TRUE(map);
    using T = TiledProperty::Type;

    const TiledProperties& room = map->properties;
    EXPECT_EQ(room.size(), 4u);
    EXPECT_EQ(room.Find("par")->type, T::Int);
    EXPECT_EQ(room.Find("par")->AsInt(), 7);
    EXPECT_EQ(room.Find("title")->AsString(), "Test Room");
    EXPECT_EQ(room.Find("music")->type, T::File);
    EXPECT_EQ(room.Find("music")->AsString(), "music/calm.ogg");
    EXPECT_EQ(room.Find("tint")->AsColor(), (TiledColor{0x33, 0x66, 0x99, 0xff}));
    EXPECT_EQ(room.Find("nope"), nullptr);

    const TiledProperties& gate = map->FindObject(2)->properties;
    EXPECT_EQ(gate.Find("other")->type, T::Object);
    EXPECT_EQ(gate.Find("other")->AsObjectId(), 3);
    EXPECT_EQ(gate.Find("open")->AsBool(true), false);
    EXPECT_DOUBLE_EQ(gate.Find("speed")->AsFloat(), 1.5);
    EXPECT_EQ(gate.Find("tint")->AsColor(), (TiledColor{0x00, 0xff, 0x00, 0xff})); // #AARRGGBB
    EXPECT_EQ(gate.Find("label")->AsString(), "north");
    EXPECT_EQ(gate.Find("sound")->AsString(), "sounds/creak.wav");
    const TiledProperty* config = gate.Find("config");
    EXPECT_EQ(config->type, T::Class);
    EXPECT_EQ(config->propertyType, "FenceConfig");
    EXPECT_EQ(config->value, (json{{"dir", "left"}, {"length", 2}}));

    // A value asked for as the wrong type gives the fallback, never a guess.
    EXPECT_EQ(gate.Find("speed")->AsInt(-1), -1);
    EXPECT_EQ(room.Find("par")->AsObjectId(), 0);
    EXPECT_EQ(gate.Find("label")->AsBool(true), true);

    EXPECT_EQ(LayerOf(*map, "Objects1").properties.Find("floor")->AsInt(), 1);
    EXPECT_TRUE(LayerOf(*map, "Bricks").properties.Find("solid")->AsBool());
}

TEST_F(TiledMapTest, TileCells_FlipRowsToGameCellsAndKeepFlipFlags) {
    auto map = TiledMap::Load(kTiledDir / "room.tmj");
    ASSERT_TRUE(map);
    const auto floor0 = GameCells(*map, LayerOf(*map, "Floor0"));
    EXPECT_EQ(floor0.size(), 24u); // the top map row is empty
    struct Case {
        int x, y;
        uint32_t gid, flags;
    };
    const std::vector<Case> cases = {
        {0, 0, 5, 0}, // bottom-left: map row 4
        {1, 0, 1, 0},
        {5, 0, 1, TiledMap::kFlipDiagonal},
        {5, 1, 3, TiledMap::kFlipVertical},
        {5, 3, 1, TiledMap::kFlipHorizontal}, // map row 1
        {0, 3, 1, 0},
    };
    for (const Case& c : cases) {
        auto it = floor0.find({c.x, c.y});
        ASSERT_NE(it, floor0.end()) << c.x << "," << c.y;
        EXPECT_EQ(it->second.first, c.gid) << c.x << "," << c.y;
        EXPECT_EQ(it->second.second, c.flags) << c.x << "," << c.y;
    }
    EXPECT_FALSE(floor0.contains({0, 4}));

    const auto& flagged = LayerOf(*map, "Floor0").cells;
    auto diagonal =
        std::find_if(flagged.begin(), flagged.end(), [](const TiledCell& c) { return c.flags != 0 && c.row == 4; });
    ASSERT_NE(diagonal, flagged.end());
    EXPECT_TRUE(diagonal->flipDiagonal());
    EXPECT_FALSE(diagonal->flipHorizontal());
    EXPECT_FALSE(diagonal->flipVertical());

    EXPECT_EQ(GameCells(*map, LayerOf(*map, "Floor1")), (Cells{{{2, 3}, {1, 0}}, {{3, 3}, {1, 0}}}));
    EXPECT_EQ(GameCells(*map, LayerOf(*map, "Lava0")), (Cells{{{4, 1}, {3, 0}}}));
    const auto bricks = GameCells(*map, LayerOf(*map, "Bricks"));
    EXPECT_EQ(bricks.size(), 6u);
    for (const auto& [cell, tile] : bricks) EXPECT_EQ(cell.second, 4);
}

TEST_F(TiledMapTest, Objects_ReadClassFromEitherKeyAndLandInTheCellUnderTheirCentre) {
    auto map = TiledMap::Load(kTiledDir / "room.tmj");
    ASSERT_TRUE(map);
    struct Case {
        int id;
        const char* name;
        const char* className;
        bool tile;
        glm::ivec3 cell;
    };
    const std::vector<Case> cases = {
        {1, "Coin", "Coin", true, {1, 2, 0}},     // tile object: y is its bottom edge
        {2, "GateA", "Fence", false, {3, 2, 0}},  // rectangle: y is its top edge; "type" key
        {3, "GateB", "Fence", false, {3, 3, 0}},  // "class" key
        {4, "PlayerStart", "", false, {0, 0, 0}}, // point
        {5, "", "Coin", true, {4, 3, 0}},
    };
    for (const Case& c : cases) {
        const TiledObject* o = map->FindObject(c.id);
        ASSERT_NE(o, nullptr) << c.id;
        EXPECT_EQ(o->name, c.name) << c.id;
        EXPECT_EQ(o->className, c.className) << c.id;
        EXPECT_EQ(o->isTile(), c.tile) << c.id;
        EXPECT_EQ(map->ObjectGameCell(*o), c.cell) << c.id;
    }
    EXPECT_TRUE(map->FindObject(4)->point);
    EXPECT_EQ(map->FindObject(5)->gid, 9u);
    EXPECT_EQ(map->FindObject(5)->flags, TiledMap::kFlipHorizontal);
    EXPECT_EQ(map->FindObject(99), nullptr);
    EXPECT_EQ(map->FindObject(0), nullptr);

    // The two gates name each other through object-typed properties.
    const TiledObject* gateA = map->FindObject(2);
    const TiledObject* gateB = map->FindObject(gateA->properties.Find("other")->AsObjectId());
    ASSERT_NE(gateB, nullptr);
    EXPECT_EQ(gateB->name, "GateB");
    EXPECT_EQ(map->FindObject(gateB->properties.Find("other")->AsObjectId()), gateA);

    const TiledObject& coin = *map->FindObject(1);
    EXPECT_EQ(map->ObjectCellCenter(coin), glm::vec3(1.5f, 2.5f, 0));
    GameObject* mirrored = GameObject::Create("Grid");
    mirrored->transform()->SetLocalPosition({10, 0, 0});
    mirrored->transform()->SetLocalScale({-1, 1, 1});
    Grid* grid = mirrored->AddComponent<Grid>();
    glm::vec3 world = map->ObjectCellCenterWorld(coin, *grid);
    EXPECT_NEAR(world.x, 8.5f, 1e-5);
    EXPECT_NEAR(world.y, 2.5f, 1e-5);
}

TEST_F(TiledMapTest, ObjectCentre_DependsOnShapeAndTurnsAboutTheOrigin) {
    struct Case {
        const char* what;
        TiledObject object;
        glm::dvec2 centre;
    };
    // A non-zero gid is what makes the object a tile, so the rectangle and tile cases differ in
    // that argument alone.
    auto make = [](double x, double y, double w, double h, double rotation, uint32_t gid, bool point) {
        TiledObject o;
        o.x = x, o.y = y, o.width = w, o.height = h, o.rotation = rotation, o.gid = gid, o.point = point;
        return o;
    };
    // The unturned centre is half the size away from the origin: 32 + 8 = 40 down for the
    // rectangle, 32 - 8 = 24 up for the tile. Rotation is in degrees, clockwise with y pointing
    // down, and turns that offset about the origin. At 90 degrees (dx, dy) becomes (-dy, dx), so
    // the rectangle's (16, 8) gives (-8, 16) and the tile's (16, -8) gives (8, 16).
    const std::vector<Case> cases = {
        {"rectangle", make(16, 32, 32, 16, 0, 0, false), {32, 40}},
        {"tile", make(16, 32, 32, 16, 0, 7, false), {32, 24}},
        {"point", make(5, 6, 0, 0, 0, 0, true), {5, 6}},
        {"rectangle turned 90", make(0, 0, 32, 16, 90, 0, false), {-8, 16}},
        {"tile turned 90", make(0, 0, 32, 16, 90, 7, false), {8, 16}},
        {"rectangle turned 180", make(0, 0, 32, 16, 180, 0, false), {-16, -8}},
    };
    for (const Case& c : cases) {
        glm::dvec2 centre = c.object.CenterPixels();
        // Sine and cosine of 90 or 180 degrees aren't exact in floating point, hence a tolerance
        // instead of equality.
        EXPECT_NEAR(centre.x, c.centre.x, 1e-9) << c.what;
        EXPECT_NEAR(centre.y, c.centre.y, 1e-9) << c.what;
    }
}

TEST_F(TiledMapTest, ObjectGameCell_FarOffObjectSaturatesInsteadOfOverflowing) {
    auto map = TiledMap::Load(kTiledDir / "room.tmj");
    ASSERT_TRUE(map);
    TiledObject far;
    far.point = true;
    far.x = 1e300;
    far.y = -1e300;
    // Converting a double outside int's range is undefined in C++, so the value has to be clamped
    // first. Flipping the row can overflow as well: for a row of INT_MIN, 4 - INT_MIN doesn't fit
    // in an int, so the result is held at INT_MAX.
    EXPECT_EQ(map->ObjectGameCell(far), glm::ivec3(INT_MAX, INT_MAX, 0));
    far.y = 1e300;
    // At the other end the row clamps to INT_MAX, and 4 - INT_MAX still fits, so the plain flip
    // formula holds.
    EXPECT_EQ(map->ObjectGameCell(far).y, 4 - INT_MAX);
}

TEST_F(TiledMapTest, InfiniteMap_PlacesChunksByTheirOriginIncludingBase64) {
    LogCapture capture;
    auto map = TiledMap::Load(kTiledDir / "infinite.tmj");
    ASSERT_TRUE(map);
    EXPECT_TRUE(capture.Texts().empty());
    EXPECT_TRUE(map->infinite);
    EXPECT_EQ(map->tilesets.at(0).source, "tiles.tsj");

    // Map rows -2..1 with height 4 are game rows 5..2.
    EXPECT_EQ(GameCells(*map, LayerOf(*map, "Floor0")),
              (Cells{{{-2, 5}, {1, 0}}, {{-1, 4}, {2, 0}}, {{1, 3}, {3, 0}}, {{0, 2}, {4, 0}}}));
    EXPECT_EQ(GameCells(*map, LayerOf(*map, "Floor1")),
              (Cells{{{2, 5}, {1, TiledMap::kFlipHorizontal}}, {{3, 4}, {5, 0}}}));
}

TEST_F(TiledMapTest, Base64LayerData_ReadsLikeTheArray) {
    json doc = RoomJson();
    json& floor = LayerJson(doc, "Floor1");
    floor["width"] = 3;
    floor["height"] = 2;
    floor["encoding"] = "base64";
    floor["data"] = "AQAAAAAAAAACAABAAAAAAAAAAAADAAAA"; // 1, 0, 2|flipV, 0, 0, 3
    LogCapture capture;
    auto map = TiledMap::FromJson(doc, kRoomName);
    ASSERT_TRUE(map);
    EXPECT_TRUE(capture.Texts().empty());
    const auto& cells = LayerOf(*map, "Floor1").cells;
    ASSERT_EQ(cells.size(), 3u);
    EXPECT_EQ((std::vector<int>{cells[0].col, cells[0].row, int(cells[0].gid)}), (std::vector<int>{0, 0, 1}));
    EXPECT_EQ((std::vector<int>{cells[1].col, cells[1].row, int(cells[1].gid)}), (std::vector<int>{2, 0, 2}));
    EXPECT_TRUE(cells[1].flipVertical());
    EXPECT_EQ((std::vector<int>{cells[2].col, cells[2].row, int(cells[2].gid)}), (std::vector<int>{2, 1, 3}));
}

// A broken room, the parts its one log line must name, and a check of what still loaded.
struct Broken {
    const char* what;
    std::function<std::optional<TiledMap>()> load;
    std::vector<std::string> lineParts;
    std::function<void(const TiledMap&)> rest; // empty: no map at all
};

std::function<std::optional<TiledMap>()> Mutated(const std::function<void(json&)>& change) {
    return [change] {
        json doc = RoomJson();
        change(doc);
        return TiledMap::Parse(doc.dump(), kRoomName);
    };
}

void ObjectsStillThere(const TiledMap& map) {
    EXPECT_EQ(LayerOf(map, "Objects0").objects.size(), 3u);
    EXPECT_EQ(LayerOf(map, "Objects1").objects.size(), 2u);
}

TEST_F(TiledMapTest, BrokenInput_LogsOneLineNamingFileAndPartAndLoadsTheRest) {
    const std::vector<Broken> cases = {
        {"missing file",
         [] { return TiledMap::Load(kTiledDir / "no_such_room.tmj"); },
         {"tiled/no_such_room.tmj", "file not found"},
         {}},
        {"not JSON",
         [] { return TiledMap::Load(kTiledDir / "not_json.tmj"); },
         {"tiled/not_json.tmj", "not valid JSON"},
         {}},
        {"top level not an object",
         [] { return TiledMap::Parse("[1, 2]", kRoomName); },
         {kRoomName, "not a Tiled map"},
         {}},
        {"layer data not an array",
         Mutated([](json& d) { LayerJson(d, "Floor1")["data"] = "1,1,1"; }),
         {"levels/test/room.tmj: layer 'Floor1': data is not an array"},
         [](const TiledMap& m) {
             EXPECT_TRUE(LayerOf(m, "Floor1").cells.empty());
             EXPECT_EQ(LayerOf(m, "Floor0").cells.size(), 24u);
             ObjectsStillThere(m);
         }},
        {"child wall layer data not an array",
         Mutated([](json& d) { LayerJson(d, "Wall0")["layers"][0]["data"] = 4; }),
         {kRoomName, "layer 'Wall0/Bricks': data is not an array"},
         [](const TiledMap& m) {
             EXPECT_TRUE(LayerOf(m, "Wall0/Bricks").cells.empty());
             EXPECT_EQ(LayerOf(m, "Floor1").cells.size(), 2u);
         }},
        {"data entry not a tile id",
         Mutated([](json& d) { LayerJson(d, "Floor1")["data"][8] = "x"; }),
         {kRoomName, "layer 'Floor1'", "1 value(s)"},
         [](const TiledMap& m) { EXPECT_EQ(LayerOf(m, "Floor1").cells.size(), 1u); }},
        {"compressed data",
         Mutated([](json& d) {
             json& floor = LayerJson(d, "Floor0");
             floor["encoding"] = "base64";
             floor["compression"] = "zlib";
             floor["data"] = "eJxjZGBgYBwADAAHvAAf";
         }),
         {kRoomName, "layer 'Floor0'", "zlib", "not supported"},
         [](const TiledMap& m) {
             EXPECT_TRUE(LayerOf(m, "Floor0").cells.empty());
             EXPECT_EQ(LayerOf(m, "Floor1").cells.size(), 2u);
         }},
        {"unknown layer type",
         Mutated([](json& d) { LayerJson(d, "Lava0")["type"] = "heightmap"; }),
         {kRoomName, "layer 'Lava0'", "unknown layer type 'heightmap'"},
         [](const TiledMap& m) {
             EXPECT_EQ(m.FindLayer("Lava0"), nullptr);
             EXPECT_EQ(m.layers.size(), 6u);
             ObjectsStillThere(m);
         }},
        {"object without id",
         Mutated([](json& d) { ObjectJson(d, "Objects0", 1).erase("id"); }),
         {kRoomName, "layer 'Objects0': object #0 'Coin'", "id is missing"},
         [](const TiledMap& m) {
             ObjectsStillThere(m);
             const TiledObject& coin = LayerOf(m, "Objects0").objects[0];
             EXPECT_EQ(coin.id, 0);
             EXPECT_EQ(coin.className, "Coin");
             EXPECT_EQ(m.ObjectGameCell(coin), glm::ivec3(1, 2, 0));
         }},
        {"object field of the wrong type",
         Mutated([](json& d) { ObjectJson(d, "Objects0", 2)["x"] = "left"; }),
         {kRoomName, "layer 'Objects0': object 2 'GateA'", "x is not a number"},
         [](const TiledMap& m) { EXPECT_EQ(m.FindObject(2)->properties.size(), 7u); }},
        {"property of unknown type",
         Mutated([](json& d) {
             ObjectJson(d, "Objects0", 2)["properties"].push_back(
                 {{"name", "spin"}, {"type", "vector"}, {"value", {1, 0}}});
         }),
         {kRoomName, "layer 'Objects0': object 2 'GateA': property 'spin'", "unknown type 'vector'"},
         [](const TiledMap& m) {
             EXPECT_EQ(m.FindObject(2)->properties.size(), 7u);
             EXPECT_EQ(m.FindObject(2)->properties.Find("spin"), nullptr);
             ObjectsStillThere(m);
         }},
        {"property value of the wrong type",
         Mutated([](json& d) { ObjectJson(d, "Objects0", 1)["properties"][0]["value"] = "five"; }),
         {kRoomName, "object 1 'Coin': property 'value'", "not an integer"},
         [](const TiledMap& m) { EXPECT_TRUE(m.FindObject(1)->properties.empty()); }},
        {"map property of unknown type",
         Mutated([](json& d) {
             d["properties"].push_back({{"name", "weather"}, {"type", "enum"}, {"value", "rain"}});
         }),
         {kRoomName, "map: property 'weather'", "unknown type 'enum'"},
         [](const TiledMap& m) { EXPECT_EQ(m.properties.size(), 4u); }},
        {"reference to a missing object",
         Mutated([](json& d) { ObjectJson(d, "Objects1", 3)["properties"][0]["value"] = 99; }),
         {kRoomName, "layer 'Objects1': object 3", "refers to object 99"},
         [](const TiledMap& m) { EXPECT_EQ(m.FindObject(3)->properties.Find("other")->AsObjectId(), 99); }},
    };

    for (const Broken& c : cases) {
        SCOPED_TRACE(c.what);
        LogCapture capture;
        std::optional<TiledMap> map = c.load();
        std::vector<std::string> lines = capture.Texts();
        ASSERT_EQ(lines.size(), 1u) << (lines.empty() ? std::string("no line") : lines[1]);
        for (const std::string& part : c.lineParts) EXPECT_NE(lines[0].find(part), std::string::npos) << lines[0];
        if (!c.rest) {
            EXPECT_FALSE(map);
            continue;
        }
        ASSERT_TRUE(map);
        EXPECT_EQ(map->problems, lines);
        c.rest(*map);
    }
}

} // namespace
