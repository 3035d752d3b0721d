#include "app/PlayCommand.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/AnalyticsCommand.h"
#include "app/SimulateCommand.h"
#include "tests/support/GameFolder.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kSettings = "tap:Menu/GameMenu/TopBar/Settings";
constexpr const char* kCloseSettings = "tap:Menu/GameMenu/Pages/SettingsPage/Panel/Close";
constexpr const char* kRestart = "tap:Menu/GameMenu/TopBar/Restart";

class PlayCommandTest : public testsupport::GameFolderTest {
protected:
    // The command's exit code; its lines in `out`.
    int Run(const std::string& script, std::vector<nlohmann::json>& out, bool headless = true) {
        app::PlayOptions options;
        options.headless = headless;
        options.dataDir = folder.string();
        options.script = script;
        return Run(options, out);
    }
    int Run(const app::PlayOptions& options, std::vector<nlohmann::json>& out) {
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
    for (const char* key :
         {"step", "input", "scene", "theme", "level", "hud", "pages", "hintButton", "ad", "player", "events"})
        EXPECT_TRUE(last.contains(key)) << key;
    EXPECT_EQ(last["step"], 3);
    EXPECT_EQ(last["input"], "R");
    EXPECT_EQ(last["level"], 2);
    EXPECT_EQ(last["hud"]["level"], "Level - 2");
    EXPECT_EQ(lines[3]["done"], true);
    EXPECT_EQ(lines[3]["steps"], 3);
    EXPECT_EQ(lines[3]["progress"]["CurrentLevel"], 2);
    EXPECT_EQ(lines[3]["progress"]["TouristUser"], true);
    EXPECT_TRUE(last["refused"].is_null());
}

TEST_F(PlayCommandTest, AStepTheAdvertisementTakes_SaysItWasRefused) {
    UseFlowCatalogue();
    std::vector<nlohmann::json> lines;
    // Into the lava of Tourist 3 three times: the third death brings the interstitial.
    ASSERT_EQ(Run("tap:Title/TitleScreen/Start,D,R,R,D,L,D,D,D,R,ad:finish,R", lines), 0);
    ASSERT_EQ(lines.size(), 13u);
    const nlohmann::json& covered = lines[9];
    ASSERT_FALSE(covered["ad"].is_null()) << covered;
    EXPECT_EQ(covered["refused"], "an advertisement is showing");
    EXPECT_TRUE(lines[8]["refused"].is_null());
    EXPECT_TRUE(lines[10]["refused"].is_null()) << "ending the advertisement is a step of its own";
    EXPECT_EQ(lines[10]["player"]["cell"], (nlohmann::json{1, 4})) << "the swipe taken from it is not kept for later";
    EXPECT_TRUE(lines[11]["refused"].is_null());
    EXPECT_EQ(lines[11]["player"]["cell"], (nlohmann::json{6, 4})) << "once it is gone the figure moves";
}

TEST_F(PlayCommandTest, StepsWhileTheSettingsAreOpen_DoNotRunTheGameClock) {
    UseFlowCatalogue();
    std::vector<nlohmann::json> lines;
    // Each step used to run a minute of game time looking for rest: three of them passed the
    // three minutes after which a restart shows an interstitial.
    const std::string script =
        std::string("tap:Title/TitleScreen/Start,") + kSettings + ",D,D,D,D," + kCloseSettings + "," + kRestart;
    ASSERT_EQ(Run(script, lines), 0);
    ASSERT_EQ(lines.size(), 9u);
    EXPECT_EQ(lines[2]["pages"], (nlohmann::json{"GameSetttingsPage"}));
    EXPECT_TRUE(lines[7]["ad"].is_null()) << lines[7];
}

TEST_F(PlayCommandTest, Shots_AreOfTheGivenSize) {
    UseFlowCatalogue();
    const fs::path picture = folder / "level.png";
    app::PlayOptions options;
    options.headless = true;
    options.dataDir = folder.string();
    options.script = "tap:Title/TitleScreen/Start,shot:" + picture.string();
    options.size = {320, 180};
    std::vector<nlohmann::json> lines;
    ASSERT_EQ(Run(options, lines), 0);
    // A PNG's header holds its width and height, big-endian, at bytes 16 and 20.
    std::ifstream in(picture, std::ios::binary);
    unsigned char header[24] = {};
    ASSERT_TRUE(in.read(reinterpret_cast<char*>(header), sizeof header));
    auto at = [&](int i) { return (header[i] << 24) | (header[i + 1] << 16) | (header[i + 2] << 8) | header[i + 3]; };
    EXPECT_EQ(at(16), 320);
    EXPECT_EQ(at(20), 180);
}

TEST_F(PlayCommandTest, ASaveFileThatIsAFolder_IsNoProgress_AndThePlayEnds) {
    UseFlowCatalogue();
    fs::create_directories(folder / "SaveFile.json");
    eng::SaveFile::Reload();
    std::vector<nlohmann::json> lines;
    // The game cannot save over a folder: exit code 3, every line printed.
    EXPECT_EQ(Run("tap:Title/TitleScreen/Start,D,R", lines), 3);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[2]["level"], 2);
    EXPECT_EQ(lines[3]["saved"], false);
    EXPECT_TRUE(lines[3]["progress"].is_null());
}

TEST_F(PlayCommandTest, ALevelSceneThatCannotBeBuilt_IsExitCodeTwo) {
    UseFlowCatalogue();
    // The catalogue's asset folder, with a scene folder of its own whose level scene is broken.
    const fs::path scenes = assets / "scenes";
    fs::remove(scenes);
    fs::create_directories(scenes);
    for (const auto& entry : fs::directory_iterator(fs::path(TD_ASSET_DIR) / "scenes"))
        if (entry.path().filename() != "LevelScene.json")
            fs::create_symlink(entry.path(), scenes / entry.path().filename());
    std::ofstream(scenes / "LevelScene.json") << R"({"roots": [)";
    std::vector<nlohmann::json> lines;
    EXPECT_EQ(Run("tap:Title/TitleScreen/Start,D", lines), 2);
    ASSERT_EQ(lines.size(), 1u) << "no step is taken in a scene that is not there";
    EXPECT_EQ(lines[0]["done"], false);
}

// Taken as it is, an empty folder would be the player's own data folder.
TEST_F(PlayCommandTest, AnEmptyDataFolder_IsRefusedByEveryCommand) {
    UseFlowCatalogue();
    const std::string empty;
    struct Case {
        const char* command;
        std::function<int()> run;
    };
    const Case cases[] = {
        {"play",
         [&] { return app::RunPlay({.headless = true, .dataDir = empty, .script = "tap:Title/TitleScreen/Start"}); }},
        {"simulate",
         [&] {
             return app::RunSimulate({.map = std::string(TD_ASSET_DIR) + "/levels/test/down_right.tmj",
                                      .swipes = "D",
                                      .json = true,
                                      .dataDir = empty});
         }},
        {"analytics", [&] { return app::RunAnalytics({.dataDir = empty}); }},
    };
    for (const Case& c : cases) {
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        const int code = c.run();
        const std::string out = testing::internal::GetCapturedStdout();
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(code, 2) << c.command;
        EXPECT_EQ(out, "") << c.command;
        EXPECT_NE(err.find("--data-dir is empty"), std::string::npos) << c.command << ": " << err;
    }
    EXPECT_FALSE(fs::exists(folder / "SaveFile.json"));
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
        // Both scripts play within one test, so the managers of the first are taken down before
        // the next play starts.
        DestroyManagers();
    }
    std::vector<nlohmann::json> lines;
    EXPECT_EQ(Run("D", lines, /*headless=*/false), 2) << "there is no window to play in yet";
}

TEST_F(PlayCommandTest, ACatalogueWithNothingToPlay_IsUnreadableData) {
    UseCatalogue({}, {{{"levels/theme0/Meadow1"}}});
    std::vector<nlohmann::json> lines;
    EXPECT_EQ(Run("tap:Title/TitleScreen/Start", lines), 2);
    // Not even a summary is printed here, unlike a bad step, which still ends with a "done": false
    // line.
    EXPECT_TRUE(lines.empty());
}

} // namespace
