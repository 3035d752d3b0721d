#include "app/PlayCommand.h"

#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tests/support/GameFolder.h"

namespace {

class PlayCommandTest : public testsupport::GameFolderTest {
protected:
    // The command's exit code; its lines in `out`.
    int Run(const std::string& script, std::vector<nlohmann::json>& out, bool headless = true) {
        app::PlayOptions options;
        options.headless = headless;
        options.dataDir = folder.string();
        options.script = script;
        testing::internal::CaptureStdout();
        const int code = app::RunPlay(options);
        std::stringstream lines(testing::internal::GetCapturedStdout());
        for (std::string line; std::getline(lines, line);) out.push_back(nlohmann::json::parse(line));
        return code;
    }
};

TEST_F(PlayCommandTest, PrintsALinePerStep_ThenTheProgressTheSaveFileHolds) {
    UseFlowCatalogue();
    std::vector<nlohmann::json> lines;
    ASSERT_EQ(Run("tap:Title/TitleScreen/Start,D,R", lines), 0);
    ASSERT_EQ(lines.size(), 4u);
    const nlohmann::json& last = lines[2];
    for (const char* key : {"step", "input", "scene", "theme", "level", "hud", "pages", "hintButton", "ad", "player", "events"})
        EXPECT_TRUE(last.contains(key)) << key;
    EXPECT_EQ(last["step"], 3);
    EXPECT_EQ(last["input"], "R");
    EXPECT_EQ(last["level"], 2);
    EXPECT_EQ(last["hud"]["level"], "Level - 2");
    EXPECT_EQ(lines[3]["done"], true);
    EXPECT_EQ(lines[3]["steps"], 3);
    EXPECT_EQ(lines[3]["progress"]["CurrentLevel"], 2);
    EXPECT_EQ(lines[3]["progress"]["TouristUser"], true);
}

// The menu's power button ends the game: the play ends with it, as done, its progress saved.
TEST_F(PlayCommandTest, TheQuitButton_EndsThePlay) {
    UseFlowCatalogue();
    std::vector<nlohmann::json> lines;
    ASSERT_EQ(Run("tap:Title/TitleScreen/Start,D,R,tap:Menu/GameMenu/Quit,D,R", lines), 0);
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[2]["quit"], false);
    EXPECT_EQ(lines[3]["quit"], true);
    EXPECT_EQ(lines[4]["done"], true);
    EXPECT_EQ(lines[4]["steps"], 4) << "nothing is played after the quit";
    EXPECT_EQ(lines[4]["saved"], true);
    EXPECT_EQ(lines[4]["progress"]["CurrentLevel"], 2);
}

TEST_F(PlayCommandTest, ABadStepStopsThePlayWithExitCodeTwo) {
    for (const char* script : {"tap:Title/TitleScreen/Start,sideways", "tap:Title/NoSuchButton"}) {
        std::vector<nlohmann::json> lines;
        EXPECT_EQ(Run(script, lines), 2) << script;
        ASSERT_FALSE(lines.empty()) << script;
        EXPECT_EQ(lines.back()["done"], false) << script;
        DestroyManagers();
    }
    std::vector<nlohmann::json> lines;
    EXPECT_EQ(Run("D", lines, /*headless=*/false), 2) << "there is no window to play in yet";
}

TEST_F(PlayCommandTest, ACatalogueWithNothingToPlay_IsUnreadableData) {
    UseCatalogue({}, {{{"levels/theme0/Meadow1"}}});
    std::vector<nlohmann::json> lines;
    EXPECT_EQ(Run("tap:Title/TitleScreen/Start", lines), 2);
    EXPECT_TRUE(lines.empty());
}

} // namespace
