/*
 * Checks that a save that cannot be written is reported by both the simulate and the play command
 * without cutting the run short. A folder put in the place of the temporary save file forces the
 * failure, and each run then has to return 3 and say in its summary that nothing was saved. The
 * simulate test first makes a good run as its control, so the blocking must come after that.
 */
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/PlayCommand.h"
#include "app/SimulateCommand.h"
#include "engine/core/Log.h"
#include "engine/data/Resources.h"
#include "game/GameRegistration.h"
#include "tests/support/GameFolder.h"
#include "tests/support/GameServicesFixture.h"

namespace {

namespace fs = std::filesystem;

std::vector<nlohmann::json> JsonLines(const std::string& out) {
    std::vector<nlohmann::json> lines;
    std::stringstream in(out);
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    return lines;
}

// A folder where the temporary file must go makes every save fail, even for root.
void BlockSaves(const fs::path& folder) { fs::create_directories(folder / "SaveFile.json.tmp"); }

class SimulateSaveTest : public testsupport::GameServicesTest {
protected:
    void SetUp() override {
        GameServicesTest::SetUp();
        game::RegisterGameComponents();
        eng::Resources::SetRoot(TD_ASSET_DIR);
    }
    int Run(bool json, std::string& out) {
        app::SimulateOptions options;
        // A death books a counter and saves the progress.
        options.map = std::string(TD_TEST_DATA_DIR) + "/tiled/simulate/lava_run.tmj";
        // One swipe is enough, since the figure dies in the lava on it and the save follows.
        options.swipes = "R";
        options.json = json;
        options.dataDir = folder.string();
        testing::internal::CaptureStdout();
        const int code = app::RunSimulate(options);
        out = testing::internal::GetCapturedStdout();
        return code;
    }
};

TEST_F(SimulateSaveTest, FailedSave_IsInTheSummary_ExitThree_LoggedOnce) {
    std::string out;
    ASSERT_EQ(Run(true, out), 0);
    EXPECT_EQ(JsonLines(out).back()["saved"], true);

    BlockSaves(folder);
    // Capturing starts after the good run and is counted before the plain-text run below, whose
    // own save fails too, so the count covers a single run.
    eng::LogCapture capture;
    EXPECT_EQ(Run(true, out), 3);
    EXPECT_EQ(JsonLines(out).back()["saved"], false);
    EXPECT_EQ(capture.Count("SaveFile.json not saved"), 1) << testing::PrintToString(capture.Texts());

    // Without json the summary is plain text, so it is searched rather than parsed. The block made
    // earlier is still in place.
    EXPECT_EQ(Run(false, out), 3);
    EXPECT_NE(out.find("progress NOT saved"), std::string::npos) << out;
}

using PlaySaveTest = testsupport::GameFolderTest;

TEST_F(PlaySaveTest, FailedSave_IsInTheSummary_ExitThree_ThePlayGoesOn) {
    UseFlowCatalogue();
    // The block is laid before the play starts, so no save during the steps can get through
    // either.
    BlockSaves(folder);
    app::PlayOptions options;
    options.headless = true;
    options.dataDir = folder.string();
    options.script = "tap:Title/TitleScreen/Start,D,R";
    testing::internal::CaptureStdout();
    const int code = app::RunPlay(options);
    const std::vector<nlohmann::json> lines = JsonLines(testing::internal::GetCapturedStdout());
    EXPECT_EQ(code, 3);
    ASSERT_EQ(lines.size(), 4u) << "every step played";
    // The level still advances to 2 with nothing written, so progress within the play does not
    // hang on the save.
    EXPECT_EQ(lines[2]["level"], 2);
    EXPECT_EQ(lines.back()["done"], true);
    EXPECT_EQ(lines.back()["saved"], false);
}

} // namespace
