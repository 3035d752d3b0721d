#include "app/ValidateCommand.h"

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include <gtest/gtest.h>

#include "engine/data/Resources.h"
#include "game/GameRegistration.h"
#include "tests/support/GameServicesFixture.h"

namespace {

namespace fs = std::filesystem;

// An asset folder of the game's own assets with a catalogue of the test's making.
class ValidateCommandTest : public testsupport::GameServicesTest {
protected:
    void SetUp() override {
        GameServicesTest::SetUp();
        game::RegisterGameComponents();
        // The process id keeps test processes that run side by side out of each other's folder.
        // Leftovers under the same id are cleared first, since creating a link fails where one
        // already exists.
        _root = fs::path(testing::TempDir()) / ("validate-" + std::to_string(::getpid()));
        fs::remove_all(_root);
        fs::create_directories(_root);
        // The catalogue is the one entry not linked. Writing through a link to it would overwrite
        // the real asset.
        for (const auto& entry : fs::directory_iterator(TD_ASSET_DIR))
            if (entry.path().filename() != "LevelThemeDatabase.json")
                fs::create_symlink(entry.path(), _root / entry.path().filename());
        eng::Resources::SetRoot(_root);
    }
    void TearDown() override {
        // The root is moved back before the folder goes, so it does not point at a deleted path.
        // Removing the folder deletes the links themselves and not the assets they lead to.
        eng::Resources::SetRoot(TD_ASSET_DIR);
        fs::remove_all(_root);
        GameServicesTest::TearDown();
    }

    void WriteCatalogue(const std::string& touristLevels) {
        // The argument is the inside of a JSON array, so several records are joined with commas by
        // the caller. The stream is a temporary that closes at the end of the statement, so the
        // file is complete when Run reads it.
        std::ofstream(_root / "LevelThemeDatabase.json")
            << R"({"_touristLevelDatabase": {"_themeName": "Tourist", "_levelData": [)" << touristLevels
            << R"(]}, "_levelDatabase": []})";
    }

    struct Output {
        int code = 0;
        std::string out;
        std::string err;
    };
    static Output Run() {
        Output o;
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        o.code = app::RunValidate({});
        o.err = testing::internal::GetCapturedStderr();
        o.out = testing::internal::GetCapturedStdout();
        return o;
    }

    fs::path _root;
};

constexpr const char* kTouristOne =
    R"({"Level": 1, "LevelTemplate": "levels/tourist/Tourist1", "CoinAmount": 0, "HintData": "data:hints/Tourist1", "Par": 2, "CoinPar": 2})";

TEST_F(ValidateCommandTest, ASoundCatalogueIsOkWithItsParsAndExitsZero) {
    WriteCatalogue(kTouristOne);
    const Output o = Run();
    EXPECT_EQ(o.code, 0) << o.out << o.err;
    EXPECT_NE(o.out.find("ok   Tourist 1: par 2, with every coin 2, "), std::string::npos) << o.out;
    EXPECT_NE(o.out.find("1 levels, 0 failed, "), std::string::npos) << o.out;
}

TEST_F(ValidateCommandTest, EveryWrongRecordIsNamedOnTheLevelsLineAndTheRunFails) {
    // Tourist 3 holds 3 coins, has par 3, and its hint is not Tourist 1's walk.
    WriteCatalogue(
        std::string(kTouristOne) + "," +
        R"({"Level": 2, "LevelTemplate": "levels/tourist/Tourist3", "CoinAmount": 1, "HintData": "data:hints/Tourist1", "Par": 4, "CoinPar": 0})");
    const Output o = Run();
    EXPECT_EQ(o.code, 1);
    const size_t at = o.out.find("FAIL Tourist 2: par 3, ");
    ASSERT_NE(at, std::string::npos) << o.out;
    const std::string line = o.out.substr(at, o.out.find('\n', at) - at);
    for (const char* failure : {"; CoinAmount 1 but the map holds 3 coins", "; Par 4 but the solver's is 3",
                                "; no CoinPar recorded (the solver's is ", "; the hint path "})
        EXPECT_NE(line.find(failure), std::string::npos) << failure << " in: " << line;
    EXPECT_NE(o.out.find("ok   Tourist 1"), std::string::npos) << "the sound level still passes";
    EXPECT_NE(o.out.find("2 levels, 1 failed, "), std::string::npos) << o.out;
}

// The game refuses each of these: a new player starts in the tourist list.
TEST_F(ValidateCommandTest, ACatalogueWithoutATouristLevel_Fails) {
    const std::string theme = std::string(R"({"_themeName": "Meadow", "_levelData": [)") + kTouristOne + "]}";
    for (const std::string& catalogue :
         {std::string("{}"), std::string(R"({"_touristLevelDatabase": {"_levelData": []}})"),
          std::string(R"({"_touristLevelDatabase": {"_levelData": []}, "_levelDatabase": []})"),
          R"({"_touristLevelDatabase": {"_levelData": []}, "_levelDatabase": [)" + theme + "]}"}) {
        std::ofstream(_root / "LevelThemeDatabase.json") << catalogue;
        const Output o = Run();
        EXPECT_EQ(o.code, 1) << catalogue << "\n" << o.out;
        EXPECT_NE(o.out.find("FAIL catalogue: no tourist level, so a new player has nothing to play\n"),
                  std::string::npos)
            << catalogue << "\n"
            << o.out;
    }
}

TEST_F(ValidateCommandTest, NoCatalogueIsExitCodeTwo) {
    // WriteCatalogue is not called, so the folder is as SetUp left it, with every asset but the
    // catalogue.
    const Output o = Run();
    EXPECT_EQ(o.code, 2);
    EXPECT_NE(o.err.find("validate: the catalogue 'LevelThemeDatabase' cannot be read"), std::string::npos) << o.err;
}

} // namespace
