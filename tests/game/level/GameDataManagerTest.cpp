#include "game/level/GameDataManager.h"

#include <algorithm>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/SaveFile.h"
#include "tests/support/GameServicesFixture.h"

namespace {

using game::CoinData;
using game::CoinInLevelData;
using game::GameDataManager;
using nlohmann::json;
using eng::SaveFile;
namespace fs = std::filesystem;

class GameDataManagerTest : public testsupport::GameServicesTest {
protected:
    // The save file as a later version of the game would find it on disk.
    json FileOnDisk() const { return json::parse(storage_test::ReadBytes(folder / "SaveFile.json")); }

    // An existing save with the tourist flag, so the manager reads instead of resetting.
    static void ExistingSave(int level, int theme, int maxReached, int totalCoins, const std::string& coins) {
        // These keys go through SaveFile one at a time, so the file and its backup differ
        // afterwards. Tests that care about the backup compare it with bytes read after this
        // helper.
        SaveFile::SaveInt("CurrentLevel", level);
        SaveFile::SaveInt("CurrentTheme", theme);
        SaveFile::SaveInt("MaxReachedLevel", maxReached);
        SaveFile::SaveInt("TotalCoins", totalCoins);
        SaveFile::SaveString("CoinsInLevel", coins);
        SaveFile::SaveBool("TouristUser", false);
        SaveFile::Reload();
    }
};

TEST_F(GameDataManagerTest, FirstRun_WritesTheDefaultsAtOnce) {
    GameDataManager& data = GameDataManager::instance();

    // No setter has been called yet, so everything found in the file was written by creating the
    // instance.
    const json file = FileOnDisk();
    EXPECT_EQ(file["CurrentLevel"], 1);
    EXPECT_EQ(file["CurrentTheme"], 0);
    EXPECT_EQ(file["MaxReachedLevel"], 1);
    EXPECT_EQ(file["TotalCoins"], 0);
    EXPECT_EQ(file["CoinsInLevel"], R"({"CoinsInLevels":[]})");
    EXPECT_EQ(file["TouristUser"], true);
    EXPECT_TRUE(data.IsTourist());
    EXPECT_EQ(data.CurrentLevel(), 1);
    EXPECT_EQ(data.MaxReachedLevel(), 1);
}

TEST_F(GameDataManagerTest, ExistingSave_IsReadBack_OneMissingKeyIsDamage_ItsDefaultRead) {
    ExistingSave(7, 2, 9, 14, R"({"CoinsInLevels":[{"ThemeIndex":2,"LevelIndex":7,"Coins":3}]})");
    {
        GameDataManager& data = GameDataManager::instance();
        EXPECT_EQ(data.CurrentLevel(), 7);
        EXPECT_EQ(data.CurrentTheme(), 2);
        EXPECT_EQ(data.MaxReachedLevel(), 9);
        EXPECT_EQ(data.TotalCoin(), 14);
        EXPECT_FALSE(data.IsTourist());
        EXPECT_EQ(data.GetCoinByLevel(2, 7), 3);
        EXPECT_FALSE(data.KnowsFinishedLevels()) << "a save from before finished levels were kept";
        EXPECT_EQ(data.GetBestSwipes(2, 7), -1) << "nor swipes";
        EXPECT_EQ(data.PlaySeconds(), 0) << "nor the time played";
    }
    NewProcess();
    // Only the tourist flag: the file exists but was not written whole by the game; with no
    // backup, every other key reads as its default.
    std::filesystem::remove(folder / "SaveFile.json");
    std::filesystem::remove(folder / "SaveFile.json.bak");
    SaveFile::Reload();
    SaveFile::SaveBool("TouristUser", false);
    eng::LogCapture capture;
    GameDataManager& data = GameDataManager::instance();
    EXPECT_EQ(capture.Count("damaged"), 1);
    EXPECT_EQ(data.CurrentLevel(), 1);
    EXPECT_EQ(data.CurrentTheme(), 0);
    EXPECT_EQ(data.MaxReachedLevel(), 1);
    EXPECT_EQ(data.TotalCoin(), 0);
    EXPECT_FALSE(data.IsTourist());
    EXPECT_EQ(data.GetCoinByLevel(0, 1), -1);
    EXPECT_FALSE(SaveFile::KeyExists("CurrentLevel")) << "reading writes nothing";
}

TEST_F(GameDataManagerTest, FinishLevel_KeepsTheBestAttemptPerListAndLevel_TheTotalIsTheirSum) {
    GameDataManager& data = GameDataManager::instance();
    data.FinishLevel(0, 3, 1);
    data.FinishLevel(0, 3, 1); // played again: the same coin is not booked twice
    data.FinishLevel(0, 3, 2); // a better attempt raises the record by what it gained
    data.FinishLevel(0, 3, 0); // a worse one changes nothing
    data.FinishLevel(0, 4, 2);
    data.FinishLevel(-1, 3, 1); // the tourist list shares nothing with theme 0
    data.FinishLevel(1, 1, 0);  // finished without a coin: no record

    EXPECT_EQ(data.TotalCoin(), 5);
    EXPECT_EQ(data.GetCoinByLevel(0, 3), 2);
    EXPECT_EQ(data.GetCoinByLevel(0, 4), 2);
    EXPECT_EQ(data.GetCoinByLevel(-1, 3), 1);
    EXPECT_EQ(data.GetCoinByLevel(1, 1), -1) << "no record is -1, not 0";
    EXPECT_TRUE(data.IsLevelFinished(1, 1));
    EXPECT_FALSE(data.IsLevelFinished(1, 2));
    EXPECT_FALSE(data.IsLevelFinished(0, 1));

    GameDataManager::DestroyInstance(); // leaving the game scene saves
    EXPECT_EQ(FileOnDisk()["CoinsInLevel"],
              R"({"CoinsInLevels":[{"ThemeIndex":0,"LevelIndex":3,"Coins":2},)"
              R"({"ThemeIndex":0,"LevelIndex":4,"Coins":2},{"ThemeIndex":-1,"LevelIndex":3,"Coins":1}]})");
    EXPECT_EQ(FileOnDisk()["TotalCoins"], 5);
    EXPECT_EQ(FileOnDisk()["FinishedLevels"],
              R"({"FinishedLevels":[{"ThemeIndex":-1,"Levels":[3]},{"ThemeIndex":0,"Levels":[3,4]},)"
              R"({"ThemeIndex":1,"Levels":[1]}]})");
    GameDataManager& back = GameDataManager::instance();
    EXPECT_TRUE(back.KnowsFinishedLevels());
    EXPECT_TRUE(back.IsLevelFinished(0, 4));
    EXPECT_EQ(back.GetCoinByLevel(-1, 3), 1);
}

TEST_F(GameDataManagerTest, FiguresAnOlderSaveHolds_AreReadAsTheyAre) {
    // Booked twice by an older game: 6 coins on a level of 3.
    ExistingSave(4, 0, 4, 6, R"({"CoinsInLevels":[{"ThemeIndex":0,"LevelIndex":3,"Coins":6}]})");
    GameDataManager& data = GameDataManager::instance();
    EXPECT_EQ(data.TotalCoin(), 6);
    data.FinishLevel(0, 3, 3);
    EXPECT_EQ(data.GetCoinByLevel(0, 3), 6);
    EXPECT_EQ(data.TotalCoin(), 6);
    data.FinishLevel(0, 4, 1);
    EXPECT_EQ(data.TotalCoin(), 7);
}

TEST_F(GameDataManagerTest, PassLevel_MakesItCurrent_RaisesTheMaximumOnly_AndSaves) {
    GameDataManager& data = GameDataManager::instance();
    data.PassLevel(5);
    data.SetIsTourist(false); // the catalogue writes these directly; the next save takes them
    data.ChangeTheme(2);
    data.PassLevel(0);

    const json file = FileOnDisk();
    EXPECT_EQ(file["CurrentLevel"], 0);
    EXPECT_EQ(file["MaxReachedLevel"], 5);
    EXPECT_EQ(file["CurrentTheme"], 2);
    EXPECT_EQ(file["TouristUser"], false);
    EXPECT_EQ(data.CompleteLevelCounts(), 2);
}

TEST_F(GameDataManagerTest, PassLevel_WritesEveryKeyInOneWrite) {
    ExistingSave(2, 1, 3, 5, R"({"CoinsInLevels":[]})");
    // Writing the save keeps the previous file as the backup. If PassLevel writes once, the backup
    // equals exactly these bytes.
    const std::string before = storage_test::ReadBytes(folder / "SaveFile.json");
    GameDataManager::instance().PassLevel(4);
    // Key by key, the backup would hold the file after all but the last key.
    EXPECT_EQ(storage_test::ReadBytes(folder / "SaveFile.json.bak"), before);
    EXPECT_EQ(FileOnDisk()["CurrentLevel"], 4);
    EXPECT_EQ(FileOnDisk()["MaxReachedLevel"], 4);
}

// Saves that parse but are damaged keep their progress: the file is kept aside before anything
// overwrites it, and a backup that holds sound progress is read instead.
TEST_F(GameDataManagerTest, DamagedSave_IsKeptAside_AndASoundBackupRead) {
    const json sound = {{"CurrentLevel", 6}, {"CurrentTheme", 1},    {"MaxReachedLevel", 8},
                        {"TotalCoins", 12},  {"TouristUser", false}, {"CoinsInLevel", R"({"CoinsInLevels":[]})"}};
    const auto with = [&](const char* key, json value) {
        json file = sound;
        file[key] = std::move(value);
        return file;
    };
    const auto without = [&](const char* key) {
        json file = sound;
        file.erase(key);
        return file;
    };
    const json noTourist = without("TouristUser");
    struct Case {
        const char* name;
        json file;
        json backup; // null: none
        int level;   // CurrentLevel read
        int maxReached;
        bool keptAside;
    };
    const Case cases[] = {
        {"WrongTypeWithSoundBackup", with("MaxReachedLevel", "8"), with("CurrentLevel", 5), 5, 8, true},
        {"NoTouristWithSoundBackup", noTourist, with("CurrentLevel", 5), 5, 8, true},
        // A key the game always writes is missing: its default would be saved over the backup.
        {"NoCurrentLevelWithSoundBackup", without("CurrentLevel"), with("CurrentLevel", 5), 5, 8, true},
        {"NoCoinsInLevelWithSoundBackup", without("CoinsInLevel"), with("CurrentLevel", 5), 5, 8, true},
        {"FinishedLevelsNoTextWithSoundBackup", with("FinishedLevels", 3), with("CurrentLevel", 5), 5, 8, true},
        {"BestSwipesNoTextWithSoundBackup", with("BestSwipes", 3), with("CurrentLevel", 5), 5, 8, true},
        {"PlaySecondsNoIntWithSoundBackup", with("PlaySeconds", "60"), with("CurrentLevel", 5), 5, 8, true},
        {"IntTooLargeWithSoundBackup", with("TotalCoins", 1e12), with("CurrentLevel", 5), 5, 8, true},
        // Without a sound backup the usable keys are read and the rest takes its default...
        {"WrongTypeNoBackup", with("MaxReachedLevel", "8"), nullptr, 6, 1, true},
        {"NoMaxReachedNoBackup", without("MaxReachedLevel"), nullptr, 6, 1, true},
        {"WrongTypeDamagedBackup", with("MaxReachedLevel", "8"), with("CurrentLevel", true), 6, 1, true},
        // ...a backup of a new file holds no progress to take...
        {"WrongTypeNewBackup", with("MaxReachedLevel", "8"), json::object(), 6, 1, true},
        // ...and a file without the flag is reset, as a new one is, its progress kept aside.
        {"NoTouristNoBackup", noTourist, nullptr, 1, 1, true},
        {"Sound", sound, nullptr, 6, 8, false},
        {"New", json::object(), nullptr, 1, 1, false},
    };
    const fs::path file = folder / "SaveFile.json";
    const fs::path backup = folder / "SaveFile.json.bak";
    const fs::path aside = folder / "SaveFile.json.corrupt";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NewProcess();
        for (const fs::path& p : {file, backup, aside}) fs::remove(p);
        storage_test::WriteBytes(file, c.file.dump());
        if (!c.backup.is_null()) storage_test::WriteBytes(backup, c.backup.dump());

        eng::LogCapture capture;
        GameDataManager& data = GameDataManager::instance();
        EXPECT_EQ(data.CurrentLevel(), c.level);
        EXPECT_EQ(data.MaxReachedLevel(), c.maxReached);
        EXPECT_EQ(fs::exists(aside), c.keptAside);
        if (c.keptAside) {
            EXPECT_EQ(json::parse(storage_test::ReadBytes(aside)), c.file);
            EXPECT_EQ(capture.Count("damaged"), 1) << testing::PrintToString(capture.Texts());
        }

        data.PassLevel(c.level);
        if (!c.backup.is_null() && c.keptAside) {
            EXPECT_EQ(json::parse(storage_test::ReadBytes(backup)), c.backup)
                << "the backup is made only from a file read cleanly";
        }
        if (c.keptAside) {
            EXPECT_EQ(json::parse(storage_test::ReadBytes(aside)), c.file) << "still kept";
        }
        GameDataManager::DestroyInstance();
    }
}

TEST_F(GameDataManagerTest, UnusableCoinsInLevel_GivesNoRecords_OneLogLine_RestIsRead) {
    struct Case {
        const char* text;
        size_t kept;
        bool logged;
    };
    const Case cases[] = {
        {"not json at all", 0, true},
        {"", 0, true},
        {"null", 0, true},
        {"[1,2]", 0, true},
        {R"({"CoinsInLevels":5})", 0, true},
        {R"({"CoinsInLevels":[{"ThemeIndex":0,"LevelIndex":1,"Coins":1})", 0, true}, // cut short
        {"{}", 0, false},
        // One bad entry costs only itself.
        {R"({"CoinsInLevels":[{"ThemeIndex":0,"LevelIndex":1,"Coins":2},{"LevelIndex":"x"},7,)"
         R"({"ThemeIndex":0,"LevelIndex":2,"Coins":9999999999}]})",
         1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        NewProcess();
        ExistingSave(4, 0, 6, 11, c.text);
        eng::LogCapture capture;
        GameDataManager& data = GameDataManager::instance();
        EXPECT_EQ(data.Coins().CoinsInLevels.size(), c.kept);
        EXPECT_EQ(capture.Count("CoinsInLevel"), c.logged ? 1 : 0);
        EXPECT_EQ(data.CurrentLevel(), 4);
        EXPECT_EQ(data.MaxReachedLevel(), 6);
        EXPECT_EQ(data.TotalCoin(), 11);
    }
}

TEST_F(GameDataManagerTest, OutOfRangeFigures_AreClamped_WithOneLineEach) {
    ExistingSave(4, 0, -3, -20, R"({"CoinsInLevels":[]})");
    eng::LogCapture capture;
    GameDataManager& data = GameDataManager::instance();
    EXPECT_EQ(data.MaxReachedLevel(), 1);
    EXPECT_EQ(data.TotalCoin(), 0);
    EXPECT_EQ(capture.Count("\"MaxReachedLevel\": -3 is out of range"), 1);
    EXPECT_EQ(capture.Count("\"TotalCoins\": -20 is out of range"), 1);
    data.PassLevel(4);
    EXPECT_EQ(FileOnDisk()["TotalCoins"], 0) << "saved back clamped";
}

TEST_F(GameDataManagerTest, UnusableFinishedLevels_KeepsWhatReads_OneLogLine) {
    struct Case {
        const char* text;
        size_t kept; // levels finished in theme 0
        bool logged;
    };
    const Case cases[] = {
        {"not json", 0, true},
        {"[]", 0, true},
        {R"({"FinishedLevels":{}})", 0, true},
        {"{}", 0, false},
        {R"({"FinishedLevels":[{"ThemeIndex":0,"Levels":[1,2,"x",3.5]},{"Levels":[4]},7]})", 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        NewProcess();
        ExistingSave(4, 0, 6, 11, R"({"CoinsInLevels":[]})");
        SaveFile::SaveString("FinishedLevels", c.text);
        SaveFile::Reload();
        eng::LogCapture capture;
        GameDataManager& data = GameDataManager::instance();
        EXPECT_EQ(data.Finished().Levels.contains(0) ? data.Finished().Levels.at(0).size() : 0u, c.kept);
        EXPECT_EQ(capture.Count("FinishedLevels"), c.logged ? 1 : 0);
        EXPECT_EQ(data.CurrentLevel(), 4);
        EXPECT_TRUE(data.KnowsFinishedLevels());
        GameDataManager::DestroyInstance();
    }
}

TEST_F(GameDataManagerTest, BestSwipesAndPlayTime_KeepTheFewestPerLevel_AndTheTimeAddsUp_ThroughASave) {
    GameDataManager& data = GameDataManager::instance();
    data.BookSwipes(0, 3, 9);
    data.BookSwipes(0, 3, 7);  // a better attempt
    data.BookSwipes(0, 3, 8);  // a worse one changes nothing
    data.BookSwipes(-1, 3, 4); // the tourist list shares nothing with theme 0
    data.BookSwipes(1, 2, 0);  // no swipes is no attempt
    data.AddPlayTime(59.75f);
    data.AddPlayTime(-5.0f); // time never runs back
    data.AddPlayTime(0.5f);
    EXPECT_EQ(data.GetBestSwipes(0, 3), 7);
    EXPECT_EQ(data.GetBestSwipes(-1, 3), 4);
    EXPECT_EQ(data.GetBestSwipes(1, 2), -1);
    EXPECT_EQ(data.PlaySeconds(), 60);

    GameDataManager::DestroyInstance();
    EXPECT_EQ(
        FileOnDisk()["BestSwipes"],
        R"({"BestSwipes":[{"ThemeIndex":-1,"LevelIndex":3,"Swipes":4},{"ThemeIndex":0,"LevelIndex":3,"Swipes":7}]})");
    EXPECT_EQ(FileOnDisk()["PlaySeconds"], 60);
    GameDataManager& back = GameDataManager::instance();
    EXPECT_EQ(back.GetBestSwipes(0, 3), 7);
    back.AddPlayTime(2.0f);
    EXPECT_EQ(back.PlaySeconds(), 62) << "a later session adds on";
}

TEST_F(GameDataManagerTest, UnusableBestSwipesOrPlayTime_KeepsWhatReads_OneLogLine) {
    struct Case {
        const char* swipes;
        int playSeconds;
        int kept;           // best swipes of theme 0 level 1, or -1
        const char* logged; // the key named, or "" for none
    };
    const Case cases[] = {
        {"not json", 30, -1, "BestSwipes"},
        {R"({"BestSwipes":{}})", 30, -1, "BestSwipes"},
        {"{}", 30, -1, ""},
        {R"({"BestSwipes":[{"ThemeIndex":0,"LevelIndex":1,"Swipes":5},{"ThemeIndex":0,"LevelIndex":2,"Swipes":0},)"
         R"({"ThemeIndex":0,"Swipes":3},{"ThemeIndex":0,"LevelIndex":3,"Swipes":"4"}]})",
         30, 5, "3 of its entries"},
        {R"({"BestSwipes":[]})", -40, -1, "\"PlaySeconds\": -40 is out of range"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.swipes);
        NewProcess();
        ExistingSave(4, 0, 6, 11, R"({"CoinsInLevels":[]})");
        SaveFile::SaveString("BestSwipes", c.swipes);
        SaveFile::SaveInt("PlaySeconds", c.playSeconds);
        SaveFile::Reload();
        eng::LogCapture capture;
        GameDataManager& data = GameDataManager::instance();
        EXPECT_EQ(data.GetBestSwipes(0, 1), c.kept);
        EXPECT_EQ(data.PlaySeconds(), std::max(c.playSeconds, 0));
        EXPECT_EQ(capture.Texts().size(), *c.logged ? 1u : 0u) << testing::PrintToString(capture.Texts());
        if (*c.logged) {
            EXPECT_EQ(capture.Count(c.logged), 1);
        }
        EXPECT_EQ(data.CurrentLevel(), 4) << "the rest of the progress is read";
        GameDataManager::DestroyInstance();
    }
}

TEST_F(GameDataManagerTest, CoinData_RoundTrips_MissingMembersReadAsZero) {
    CoinData data;
    // A negative theme, the largest 32-bit level and a negative coin count must come back
    // unchanged: converting neither clamps nor rejects them.
    data.CoinsInLevels = {{0, 3, 1}, {-1, 2147483647, -5}};
    std::string problem;
    const auto back = CoinData::FromJson(data.ToJson(), problem);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->CoinsInLevels, data.CoinsInLevels);
    EXPECT_TRUE(problem.empty());

    const auto partial = CoinData::FromJson(R"({"CoinsInLevels":[{"Coins":4}]})", problem);
    ASSERT_TRUE(partial);
    EXPECT_EQ(partial->CoinsInLevels, (std::vector<CoinInLevelData>{{0, 0, 4}}));
}

TEST_F(GameDataManagerTest, CounterSetters_ReachTheSavedAnalyticsCounters) {
    struct Case {
        void (GameDataManager::*set)(std::int32_t);
        const char* parameter;
    };
    // The order matters: the saved list is compared by position, and entries are expected in the
    // order in which the counters were first set.
    const Case cases[] = {
        {&GameDataManager::SetPlayedLevelCounts, "LevelCounts"},
        {&GameDataManager::SetCompleteLevelCounts, "LevelsCompleted"},
        {&GameDataManager::SetDeathCounts, "TotalDeaths"},
        {&GameDataManager::SetOpenMenuCounts, "Menu"},
        {&GameDataManager::SetADCounts, "AD"},
    };
    GameDataManager& data = GameDataManager::instance();
    int value = 10;
    // Calls each setter through its member pointer with 10, 11, 12 and so on. Deaths are third in
    // the table and so get 12.
    for (const Case& c : cases) (data.*c.set)(value++);
    EXPECT_EQ(data.DeathCounts(), 12);

    // Flushed to disk at every change, not only held in memory.
    const json prefs = json::parse(storage_test::ReadBytes(folder / "prefs.json"));
    // The counters are stored as JSON text inside a preference string, so a second parse is needed
    // to reach them.
    const json saved = json::parse(prefs["AnalyticsSaveData"].get<std::string>());
    // Stops the test when the list has another length, because the loop below reads it by index
    // without a check.
    ASSERT_EQ(saved["AnalyticsParameterList"].size(), std::size(cases));
    value = 10;
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(saved["AnalyticsParameterList"][i]["Parameter"], cases[i].parameter);
        EXPECT_EQ(saved["AnalyticsParameterList"][i]["ParameterValue"], std::to_string(value++));
    }
}

} // namespace
