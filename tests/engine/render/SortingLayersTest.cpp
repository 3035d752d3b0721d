#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/render/SortingLayers.h"

using namespace eng;
using nlohmann::json;

namespace {

namespace fs = std::filesystem;

using Names = std::vector<std::string>;

TEST(SortingLayersTest, ProjectList_SetsOrderAndDefaultAlwaysExists) {
    struct Case {
        const char* what;
        json project;
        Names names;
    };
    const std::vector<Case> cases = {
        {"default not listed goes first",
         {{"sortingLayers", {"Floor0", "Interactions0", "Floor1"}}},
         {"Default", "Floor0", "Interactions0", "Floor1"}},
        {"default listed keeps its place",
         {{"sortingLayers", {"Background", "Default", "Floor0"}}},
         {"Background", "Default", "Floor0"}},
        {"empty list", {{"sortingLayers", json::array()}}, {"Default"}},
    };
    for (const Case& c : cases) {
        LogCapture capture;
        SortingLayers layers;
        EXPECT_TRUE(layers.LoadFromJson(c.project, "project.json")) << c.what;
        EXPECT_EQ(layers.names(), c.names) << c.what;
        EXPECT_TRUE(capture.Texts().empty()) << c.what;
        for (size_t i = 0; i < c.names.size(); ++i) EXPECT_EQ(layers.IndexOf(c.names[i]), static_cast<int>(i));
        EXPECT_EQ(layers.IndexOf("Nowhere"), -1);
    }
}

TEST(SortingLayersTest, BadProjectData_LogsOneLineEachAndKeepsWhatItCan) {
    struct Case {
        const char* what;
        json project;
        Names names;
        std::vector<std::string> lineParts;
    };
    const std::vector<Case> cases = {
        {"no list", {{"title", "x"}}, {"Default"}, {"sortingLayers is missing"}},
        {"not an array", {{"sortingLayers", "Floor0"}}, {"Default"}, {"not an array"}},
        {"a number among names",
         {{"sortingLayers", {"Floor0", 3, "Floor1"}}},
         {"Default", "Floor0", "Floor1"},
         {"sortingLayers[1]"}},
        {"listed twice",
         {{"sortingLayers", {"Floor0", "Floor1", "Floor0"}}},
         {"Default", "Floor0", "Floor1"},
         {"sortingLayers[2]", "'Floor0' is listed twice"}},
    };
    for (const Case& c : cases) {
        LogCapture capture;
        SortingLayers layers;
        EXPECT_FALSE(layers.LoadFromJson(c.project, "assets/project.json")) << c.what;
        EXPECT_EQ(layers.names(), c.names) << c.what;
        std::vector<std::string> lines = capture.Texts();
        ASSERT_EQ(lines.size(), 1u) << c.what;
        EXPECT_NE(lines[0].find("assets/project.json"), std::string::npos) << lines[0];
        for (const auto& part : c.lineParts) EXPECT_NE(lines[0].find(part), std::string::npos) << lines[0];
    }
}

TEST(SortingLayersTest, LoadFromFile_ReadsTheListOrFallsBackToDefault) {
    std::string pattern = ::testing::TempDir() + "tumbledown-sorting-XXXXXX";
    // mkdtemp replaces the X characters in place, so it needs the string's writable buffer, and
    // pattern holds the real folder name only after this call.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const fs::path folder = pattern;

    const fs::path good = folder / "project.json";
    // The temporary stream closes at the end of the statement, so the text is in the file before
    // it is loaded.
    std::ofstream(good) << R"({"sortingLayers": ["Floor0", "Interactions0", "Floor1", "Interactions1"]})";
    const fs::path broken = folder / "broken.json";
    std::ofstream(broken) << R"({"sortingLayers": [)";

    SortingLayers layers;
    EXPECT_TRUE(layers.LoadFromFile(good));
    // Default takes index 0 as it is not listed, which moves the fourth listed name to index 4.
    EXPECT_EQ(layers.IndexOf("Interactions1"), 4);
    EXPECT_LT(layers.IndexOf("Floor1"), layers.IndexOf("Interactions1"));

    // The same object is loaded again on purpose: a failed load must drop the five names read
    // before and leave Default alone.
    for (const fs::path& bad : {broken, folder / "missing.json"}) {
        LogCapture capture;
        EXPECT_FALSE(layers.LoadFromFile(bad));
        EXPECT_EQ(layers.names(), Names{"Default"});
        ASSERT_EQ(capture.Texts().size(), 1u);
        EXPECT_TRUE(capture.Contains(bad.filename().string()));
    }
    std::error_code ec;
    fs::remove_all(folder, ec);
}

} // namespace
