#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/tilemap/TiledImporter.h"
#include "engine/tilemap/TiledMap.h"
#include "tests/support/EngineFixture.h"

using namespace eng;

namespace {

namespace fs = std::filesystem;

const fs::path kHostileDir = fs::path(TD_TEST_DATA_DIR) / "hostile";

class HostileMapTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The process id keeps test programs that run at the same time out of each other's folder.
        scratch = fs::temp_directory_path() / ("tumbledown-hostile-" + std::to_string(::getpid()));
        fs::create_directories(scratch);
    }
    void TearDown() override {
        // Removes the FIFO and the large file that the cases leave behind.
        fs::remove_all(scratch);
        EngineTest::TearDown();
    }
    fs::path scratch;
};

// Nested(3) gives [[[]]]: valid JSON, so depth is the only ground for refusing it.
std::string Nested(int depth) { return std::string(depth, '[') + std::string(depth, ']'); }

// Groups inside groups, `depth` of them, the innermost holding one tile layer.
nlohmann::json NestedGroups(int depth) {
    // The loop below wraps from the inside out: G0 directly holds the layer, and the last group
    // made is the outermost. With depth 20 that is G19.
    nlohmann::json layer = {{"name", "Floor0"}, {"type", "tilelayer"}, {"width", 1}, {"height", 1}, {"data", {1}}};
    for (int i = 0; i < depth; ++i)
        layer = {{"name", "G" + std::to_string(i)}, {"type", "group"}, {"layers", {std::move(layer)}}};
    return {{"width", 1}, {"height", 1}, {"tilewidth", 16}, {"tileheight", 16}, {"layers", {std::move(layer)}}};
}

TEST_F(HostileMapTest, UnreadableFiles_AreRefusedWithOneLineNamingTheFile) {
    struct Case {
        const char* what;
        std::function<std::optional<TiledMap>(const fs::path& scratch)> load;
        std::string linePart;
    };
    const std::vector<Case> cases = {
        {"a directory", [](const fs::path&) { return TiledMap::Load(kHostileDir); }, "not a regular file"},
        {"a FIFO",
         [](const fs::path& dir) {
             const fs::path fifo = dir / "fifo.tmj";
             EXPECT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
             return TiledMap::Load(fifo); // would block forever if opened
         },
         "not a regular file"},
        {"a file above the limit",
         [](const fs::path& dir) {
             const fs::path big = dir / "big.tmj";
             std::ofstream(big) << "{}";
             fs::resize_file(big, 17u << 20); // sparse: nothing to write
             return TiledMap::Load(big);
         },
         "above the limit"},
        {"a number beyond a double", [](const fs::path&) { return TiledMap::Load(kHostileDir / "huge_number.tmj"); },
         "1e400"},
        {"10,000 nested arrays", [](const fs::path&) { return TiledMap::Parse(Nested(10000), "deep.tmj"); },
         "deep.tmj: not read: nested more than"},
        {"a map too big in cells",
         [](const fs::path&) {
             return TiledMap::Parse(
                 R"({"width": 100000, "height": 2, "tilewidth": 16, "tileheight": 16, "layers": []})", "wide.tmj");
         },
         "wide.tmj: the map is 100000x2 cells"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LogCapture capture;
        EXPECT_FALSE(c.load(scratch).has_value());
        const std::vector<std::string> lines = capture.Texts();
        ASSERT_EQ(lines.size(), 1u) << testing::PrintToString(lines);
        EXPECT_NE(lines[0].find(c.linePart), std::string::npos) << lines[0];
    }
}

TEST_F(HostileMapTest, OutOfRangeParts_AreLeftOutAndTheRestIsRead) {
    {
        SCOPED_TRACE("an object at x = 1e30");
        LogCapture capture;
        auto map = TiledMap::Load(kHostileDir / "far_object.tmj");
        ASSERT_TRUE(map);
        ASSERT_EQ(map->layers.size(), 2u);
        // The layer stays and only the far object goes, which moves "Near" to index 0 of the list.
        ASSERT_EQ(map->layers[1].objects.size(), 1u);
        EXPECT_EQ(map->layers[1].objects[0].name, "Near");
        EXPECT_EQ(capture.Texts(), std::vector<std::string>{(kHostileDir / "far_object.tmj").generic_string() +
                                                            ": layer 'Objects0': object 1 'Far': lies more than "
                                                            "1048576 cells from the origin; skipped"});
    }
    {
        SCOPED_TRACE("a chunk at the end of int's range");
        LogCapture capture;
        auto map = TiledMap::Load(kHostileDir / "far_chunk.tmj");
        ASSERT_TRUE(map);
        ASSERT_EQ(map->layers.size(), 1u);
        // Both remaining cells come from the chunk at the origin. The two tiles dropped from the
        // far chunk share one log line instead of getting one each.
        ASSERT_EQ(map->layers[0].cells.size(), 2u) << "the chunk at the origin";
        EXPECT_EQ(map->layers[0].cells[1].col, 1);
        EXPECT_EQ(capture.Count("2 tile(s) lie more than 1048576 cells from the origin"), 1)
            << testing::PrintToString(capture.Texts());
    }
    {
        SCOPED_TRACE("groups nested 20 deep");
        LogCapture capture;
        auto map = TiledMap::FromJson(NestedGroups(20), "groups.tmj");
        ASSERT_TRUE(map);
        EXPECT_EQ(map->FindLayer("Floor0"), nullptr);
        // G19 is the outermost group and is kept, while Floor0, 20 groups down, is cut off with
        // the levels past the limit.
        EXPECT_NE(map->FindLayer("G19"), nullptr);
        EXPECT_EQ(capture.Count("groups are nested more than 16 deep"), 1) << testing::PrintToString(capture.Texts());
        // The limit itself is allowed: at exactly 16 groups the innermost layer is still found.
        EXPECT_NE(TiledMap::FromJson(NestedGroups(16), "groups.tmj")->FindLayer("Floor0"), nullptr)
            << "16 deep is still read";
    }
}

TEST_F(HostileMapTest, MapWithMoreFloorsThanTheRulesAllow_IsRefusedNotBuilt) {
    auto map = TiledMap::Load(kHostileDir / "three_floors.tmj");
    ASSERT_TRUE(map);
    TiledImportRules rules;
    // One below the number of floors in the map, the smallest excess that must be refused.
    rules.maxFloors = 2;
    LogCapture capture;
    const TiledRoom room = TiledImporter(rules).Convert(*map);
    // The refusal travels in the result: Convert still returns a room, and Instantiate turns a
    // refused one into nullptr further down.
    EXPECT_TRUE(room.refused);
    EXPECT_EQ(capture.Texts(), std::vector<std::string>{(kHostileDir / "three_floors.tmj").generic_string() +
                                                        ": the map has 3 floors (0 to 2); a room has at most 2; "
                                                        "not built"});
    EXPECT_EQ(TiledImporter::Instantiate(room), nullptr);

    // The same parsed map passes once the limit equals its 3 floors, so the floor count was the
    // sole reason for refusing it.
    rules.maxFloors = 3;
    EXPECT_FALSE(TiledImporter(rules).Convert(*map).refused);
}

} // namespace
