#include "tools/artgen/Generator.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/platform/sdl/Picture.h"
#include "tests/tools/artgen/ArtgenTestSupport.h"

namespace {

using namespace artgen_test;
using artgen::Generator;
using nlohmann::json;

using GeneratorTest = TempFolderTest;

// Sorted, so the comparisons do not depend on the order in which the generator wrote the files.
std::vector<std::string> Names(const std::vector<fs::path>& files) {
    std::vector<std::string> out;
    for (const fs::path& f : files) out.push_back(f.generic_string());
    std::sort(out.begin(), out.end());
    return out;
}

TEST_F(GeneratorTest, Run_PacksFramesInOrderIntoAnAtlasAndItsDescription) {
    const Generator::Result result = Generator::Run(FixtureArt(), temp);
    ASSERT_TRUE(result.errors.empty()) << ::testing::PrintToString(result.errors);
    EXPECT_EQ(Names(result.written),
              (std::vector<std::string>{"things.atlas.json", "things.png", "tiles/demo.atlas.json", "tiles/demo.png",
                                        "tiles/demo.tsj"}));

    const json description = json::parse(ReadFile(temp / "things.atlas.json"));
    EXPECT_EQ(description["image"], "things.png");
    const json& sprites = description["sprites"];
    EXPECT_EQ(sprites["things/arrow"],
              json::parse(R"({"frames": [[0,0,4,2],[4,0,4,2]], "fps": 4, "loop": true, "pivot": [2,1]})"));
    // The second frame does not fit beside the first in the 256 pixel row: it starts the next row.
    EXPECT_EQ(sprites["things/wide"],
              json::parse(R"({"frames": [[8,0,200,1],[0,2,200,1]], "fps": 8, "loop": false, "pivot": [100,0.5]})"));
    EXPECT_EQ(sprites["things/arrow_left"]["frames"], json::parse("[[200,2,4,2],[204,2,4,2]]"));

    eng::Picture picture;
    std::string error;
    ASSERT_TRUE(eng::Picture::Load((temp / "things.png").string(), picture, error)) << error;
    ASSERT_EQ(picture.size, glm::ivec2(256, 4));
    const auto pixel = [&](int x, int y) {
        const uint8_t* p = picture.At(x, y);
        return std::vector<int>{p[0], p[1], p[2], p[3]};
    };
    EXPECT_EQ(pixel(0, 0), (std::vector<int>{0xc0, 0, 0, 255})) << "the file's red, not the palette's";
    EXPECT_EQ(pixel(2, 0), (std::vector<int>{0, 0, 0, 0})) << "'.' is transparent";
    EXPECT_EQ(pixel(6, 1), (std::vector<int>{255, 255, 255, 0x80})) << "alpha letters keep their alpha";
    EXPECT_EQ(pixel(200 + 3, 2), (std::vector<int>{0, 0xff, 0, 255})) << "the copy is mirrored with r and g swapped";
    EXPECT_EQ(pixel(200 + 1, 3), (std::vector<int>{0xc0, 0, 0, 255}));
    EXPECT_EQ(pixel(255, 3), (std::vector<int>{0, 0, 0, 0})) << "unused atlas space is empty";

    const Generator::Result again = Generator::Run(FixtureArt(), temp);
    EXPECT_TRUE(again.written.empty()) << "the same sources give the same bytes";
    EXPECT_EQ(again.unchanged.size(), 5u);
}

TEST_F(GeneratorTest, Run_TilesGroup_IsATiledTilesetWithSpritePropertiesAndTheLavaAnimation) {
    ASSERT_TRUE(Generator::Run(FixtureArt(), temp).errors.empty());
    const json tileset = json::parse(ReadFile(temp / "tiles" / "demo.tsj"));
    EXPECT_EQ(tileset["name"], "demo");
    EXPECT_EQ(tileset["image"], "demo.png");
    EXPECT_EQ(tileset["columns"], 8);
    EXPECT_EQ(tileset["imagewidth"], 256);
    EXPECT_EQ(tileset["imageheight"], 32);
    EXPECT_EQ(tileset["tilecount"], 8);
    EXPECT_EQ(tileset["tilewidth"], 32);
    EXPECT_EQ(tileset["tileheight"], 32);
    const json& tiles = tileset["tiles"];
    ASSERT_EQ(tiles.size(), 5u) << "ground, wall, two lava frames, edge";
    const char* expected[] = {"tiles/demo/ground", "tiles/demo/wall", "tiles/demo/lava", "tiles/demo/lava",
                              "tiles/demo/edge"};
    for (int id = 0; id < 5; ++id) {
        EXPECT_EQ(tiles[id]["id"], id);
        EXPECT_EQ(tiles[id]["properties"], json::parse(R"([{"name": "sprite", "type": "string", "value": ")" +
                                                       std::string(expected[id]) + "\"}]"));
    }
    EXPECT_EQ(tiles[2]["animation"],
              json::parse(R"([{"duration": 500, "tileid": 2}, {"duration": 500, "tileid": 3}])"));
    EXPECT_FALSE(tiles[0].contains("animation"));
}

// A sprite of one empty frame.
std::string Blank(const std::string& name, int side) {
    std::string text = "sprite " + name + " " + std::to_string(side) + "x" + std::to_string(side) + "\nframe\n";
    // The newline after the last row lets several of these texts be joined into one source, as
    // odd.art does below.
    for (int row = 0; row < side; ++row) text += std::string(size_t(side), '.') + "\n";
    return text;
}

TEST_F(GeneratorTest, Run_FaultyGroups_AreReportedAndLeftUnwritten) {
    const fs::path in = temp / "in";
    WriteFile(in / "good.art", "sprite dot 1x1\nframe\n.\n");
    WriteFile(in / "bad.art", "sprite dot 1x1\nframe\nx\n");
    // Has the three required sprites in the right size, but with wall before ground, so it is the
    // order that is rejected.
    WriteFile(in / "tiles" / "odd.art", Blank("wall", 32) + Blank("ground", 32) + Blank("lava", 32));
    WriteFile(in / "tiles" / "small.art", Blank("ground", 16));
    const Generator::Result result = Generator::Run(in, temp / "out");
    ASSERT_EQ(result.errors.size(), 3u) << ::testing::PrintToString(result.errors);
    // rfind from position 0 can match at the start alone, so this is a prefix test. The two checks
    // below search inside the message, because the folder's path comes first.
    EXPECT_EQ(result.errors[0].rfind((in / "bad.art").generic_string() + ":3: letter 'x'", 0), 0u) << result.errors[0];
    EXPECT_NE(result.errors[1].find("odd.art: a tiles group starts with the sprites ground, wall and lava"),
              std::string::npos)
        << result.errors[1];
    EXPECT_NE(result.errors[2].find("small.art: 'ground' is 16x16; a tiles group is a Tiled tileset of 32x32"),
              std::string::npos)
        << result.errors[2];
    // The good group is still written in full, and the paths are relative to the output folder.
    EXPECT_EQ(Names(result.written), (std::vector<std::string>{"good.atlas.json", "good.png"}));
}

} // namespace
