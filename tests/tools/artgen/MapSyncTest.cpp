#include "tools/artgen/MapSync.h"

#include <nlohmann/json.hpp>

#include "tests/tools/artgen/ArtgenTestSupport.h"
#include "tools/artgen/Generator.h"

namespace {

using namespace artgen_test;
using artgen::MapSync;
using nlohmann::ordered_json;

class MapSyncTest : public TempFolderTest {
protected:
    // A fatal failure in SetUp keeps the test body from running, so no test syncs maps against
    // sprites that failed to generate.
    void SetUp() override {
        TempFolderTest::SetUp();
        ASSERT_TRUE(artgen::Generator::Run(FixtureArt(), temp / "sprites").errors.empty());
    }
};

// Keys out of Tiled's order on purpose: the sync must not sort them.
constexpr const char* kMap = R"({
 "width": 2,
 "height": 1,
 "layers": [
  {
   "name": "Floor0",
   "data": [
    1,
    3
   ]
  }
 ],
 "tilesets": [
  {
   "firstgid": 1,
   "image": "../../sprites/tiles/demo.png",
   "name": "stale",
   "tilecount": 1
  },
  {
   "firstgid": 20,
   "name": "props",
   "tiles": [
    {
     "id": 0,
     "image": "../../sprites/props/chair.png"
    }
   ]
  }
 ],
 "type": "map"
}
)";

TEST_F(MapSyncTest, Run_ReplacesTheAtlasTilesetAndLeavesTheRestOfTheMapAsItWas) {
    // Two folders below temp, so that "../../sprites" in the map leads from levels/theme to
    // temp/sprites.
    const fs::path map = temp / "levels" / "theme" / "room.tmj";
    WriteFile(map, kMap);
    const MapSync::Result result = MapSync::Run(temp / "levels");
    ASSERT_TRUE(result.errors.empty()) << ::testing::PrintToString(result.errors);
    ASSERT_EQ(result.written.size(), 1u);

    const std::string text = ReadFile(map);
    const ordered_json synced = ordered_json::parse(text);
    const ordered_json original = ordered_json::parse(kMap);
    // ordered_json keeps the keys in the order of the text; plain json would sort them and hide a
    // reordering.
    std::vector<std::string> keys;
    for (const auto& [key, value] : synced.items()) keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"width", "height", "layers", "tilesets", "type"}));
    EXPECT_EQ(synced["layers"], original["layers"]);
    EXPECT_EQ(synced["tilesets"][1], original["tilesets"][1]) << "a tileset of another picture is not touched";

    ordered_json generated = ordered_json::parse(ReadFile(temp / "sprites" / "tiles" / "demo.tsj"));
    const ordered_json& embedded = synced["tilesets"][0];
    EXPECT_EQ(embedded["firstgid"], 1);
    EXPECT_EQ(embedded["image"], "../../sprites/tiles/demo.png") << "the path stays relative to the map";
    // The map said "stale" here, so this proves the name was replaced.
    EXPECT_EQ(embedded["name"], "demo");
    EXPECT_EQ(embedded["tiles"], generated["tiles"]);
    EXPECT_FALSE(embedded.contains("type")) << "an embedded tileset has no file header";
    EXPECT_FALSE(embedded.contains("version"));
    EXPECT_EQ(text.substr(0, 13), "{\n \"width\": 2") << "one-space indents, as Tiled writes";
    EXPECT_EQ(text.back(), '\n');

    // A second run over the sync's own output must find nothing left to change.
    const MapSync::Result again = MapSync::Run(temp / "levels");
    EXPECT_TRUE(again.written.empty());
    EXPECT_EQ(again.unchanged.size(), 1u);
}

TEST_F(MapSyncTest, Run_MissingTilesetOrBrokenMap_IsReportedAndTheFileLeftAlone) {
    std::string noTileset = kMap;
    // 14 is the length of "tiles/demo.png".
    noTileset.replace(noTileset.find("tiles/demo.png"), 14, "tiles/gone.png");
    const fs::path missing = temp / "levels" / "a" / "missing.tmj";
    const fs::path broken = temp / "levels" / "a" / "broken.tmj";
    WriteFile(missing, noTileset);
    WriteFile(broken, "{ not json");
    const MapSync::Result result = MapSync::Run(temp / "levels");
    ASSERT_EQ(result.errors.size(), 2u) << ::testing::PrintToString(result.errors);
    // broken.tmj is expected first although it was written second, so the order of errors must not
    // depend on the order of creation.
    EXPECT_NE(result.errors[0].find("broken.tmj: not a JSON map"), std::string::npos) << result.errors[0];
    EXPECT_NE(result.errors[1].find("missing.tmj: tileset '../../sprites/tiles/gone.png': no generated"),
              std::string::npos)
        << result.errors[1];
    EXPECT_EQ(ReadFile(missing), noTileset);
    EXPECT_TRUE(result.written.empty());
}

} // namespace
