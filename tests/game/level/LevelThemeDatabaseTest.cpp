#include "game/level/LevelThemeDatabase.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/Template.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "game/level/GameDataManager.h"
#include "game/level/LevelThemeDatabaseManager.h"
#include "game/level/SoundManager.h"
#include "tests/support/GameFolder.h"

namespace {

using game::GameDataManager;
using game::LevelThemeDatabase;
using game::LevelThemeDatabaseManager;
using nlohmann::json;
using testsupport::TestList;

TEST(LevelThemeDatabaseTest, FromJson_KeepsWhatItCanRead_AndNamesEachFaultByItsKeyPath) {
    eng::LogCapture capture;
    const json catalogue = {
        {"_touristLevelDatabase",
         {{"_themeName", "Tourist"},
          {"_levelData",
           {{{"Level", 1}, {"LevelTemplate", "levels/tourist/Tourist1"}},
            {{"Level", "two"}, {"LevelTemplate", "levels/tourist/Tourist2"}},
            {{"Level", 3}, {"LevelTemplate", "../outside"}},
            {{"Level", 4}, {"LevelTemplate", "levels/tourist/Tourist3"}, {"CoinAmount", 1.5}}}}}},
        {"_levelDatabase",
         {{{"_levelData", json::array()}},
          {{"_globalLight", 7}, {"_levelData", {{{"Level", 1}, {"LevelTemplate", "a"}, {"CoinAmount", 2}}}}}}}};
    const LevelThemeDatabase database = LevelThemeDatabase::FromJson(catalogue, "LevelThemeDatabase.json");

    const auto& tourist = database.TouristLevelDatabase().LevelData();
    ASSERT_EQ(tourist.size(), 2u);
    EXPECT_EQ(tourist[0].CoinAmount, 1) << "the default coin amount";
    EXPECT_EQ(tourist[1].Level, 4);
    EXPECT_EQ(tourist[1].CoinAmount, 1) << "a coin amount that is not whole keeps the default";
    ASSERT_EQ(database.LevelDatabase().size(), 2u);
    EXPECT_EQ(database.LevelDatabase()[1].LevelData().at(0).CoinAmount, 2);
    EXPECT_EQ(database.LevelDatabase()[1].GlobalLight(), nullptr);
    for (const char* where :
         {"LevelThemeDatabase.json: _touristLevelDatabase._levelData[1].Level",
          "LevelThemeDatabase.json: _touristLevelDatabase._levelData[2].LevelTemplate",
          "LevelThemeDatabase.json: _touristLevelDatabase._levelData[3].CoinAmount",
          "LevelThemeDatabase.json: _levelDatabase[0]._levelData: a level list needs at least one level",
          "LevelThemeDatabase.json: _levelDatabase[1]._globalLight"})
        EXPECT_TRUE(capture.Contains(where)) << where;
}

// The manager over a catalogue of three themes (the real maps), with a sound manager to hear
// the music changes.
class LevelThemeDatabaseManagerTest : public testsupport::GameFolderTest {
protected:
    void SetUp() override {
        GameFolderTest::SetUp();
        UseCatalogue(
            {{"levels/tourist/Tourist1", "levels/tourist/Tourist2"}, {}, {}, "Tourist"},
            {{{"levels/theme0/Meadow1", "levels/theme0/Meadow2", "levels/theme0/Meadow3"}, {2, 1, 0}, {}, "Meadow"},
             {{"levels/theme1/Cave1"}, {2}, {}, ""},
             {{"levels/theme2/Forge1", "levels/theme2/Forge2"}, {}, {}, "Forge"}});
    }
    LevelThemeDatabaseManager& Catalogue() { return LevelThemeDatabaseManager::instance(); }
};

TEST_F(LevelThemeDatabaseManagerTest, ThemesClampAboveAndBelow_AndLightsExistOnlyForThemes) {
    EXPECT_EQ(Catalogue().MaxTheme, 2) << "the number of themes minus one";
    // Three themes have the indices 0 to 2, so 5 becomes 2. The clamped value, not the requested
    // one, is stored in GameDataManager.
    Catalogue().SetTheme(5);
    EXPECT_EQ(Catalogue().CurrentThemeIndex(), 2);
    EXPECT_EQ(GameDataManager::instance().CurrentTheme(), 2);
    // A damaged save's negative theme would index before the list.
    Catalogue().SetTheme(-4);
    EXPECT_EQ(Catalogue().CurrentThemeIndex(), 0);

    // Unlike SetTheme, the light lookup does not clamp: an index outside the list gives null, and
    // callers have to expect that.
    EXPECT_EQ(Catalogue().GetThemeLightByTheme(3), nullptr);
    EXPECT_EQ(Catalogue().GetThemeLightByTheme(-1), nullptr);
    ASSERT_NE(Catalogue().GetThemeLightByTheme(2), nullptr);
    EXPECT_EQ(Catalogue().GetThemeLightByTheme(2)->Name(), "lights/Forge");
    EXPECT_EQ(Catalogue().GetThemeLightByTheme(1), nullptr) << "a theme without a light";
    EXPECT_EQ(Catalogue().GetTouristThemeLight()->Name(), "lights/Tourist");
}

TEST_F(LevelThemeDatabaseManagerTest, TouristsUseTheTouristList_UntilTheyFinishIt) {
    ASSERT_TRUE(GameDataManager::instance().IsTourist());
    EXPECT_EQ(Catalogue().GetAllLevelAmount(), 2);
    EXPECT_EQ(Catalogue().GetLevelDataByLevel(2)->LevelTemplate, "levels/tourist/Tourist2");
    EXPECT_EQ(Catalogue().GetLevelDataByLevel(7)->Level, 1) << "a number the list lacks gives its first entry";

    // Redirects the level lookup to the current theme while the player is still a tourist, so
    // lookup and count disagree until the tourist levels are finished.
    Catalogue().SkipTourist = true;
    Catalogue().SetTheme(0);
    EXPECT_EQ(Catalogue().GetLevelDataByLevel(3)->LevelTemplate, "levels/theme0/Meadow3");
    EXPECT_EQ(Catalogue().GetAllLevelAmount(), 2) << "the count follows the tourist state alone";

    // Switched off first, so that the change below can come only from finishing the tourist
    // levels.
    Catalogue().SkipTourist = false;
    Catalogue().FinishTouristLevel();
    // The three levels of theme 0, which was set above and is still current.
    EXPECT_EQ(Catalogue().GetAllLevelAmount(), 3);
    EXPECT_EQ(Catalogue().GetLevelDataByLevel(2)->CoinAmount, 1);
    // Levels count from 1, so 0 is another number the list lacks and gives the first entry.
    EXPECT_EQ(Catalogue().GetLevelDataByLevel(0)->Level, 1);
}

TEST_F(LevelThemeDatabaseManagerTest, SettingTheCurrentThemeAgain_LeavesTheMusicPlaying) {
    UseCatalogue({{"levels/tourist/Tourist1"}},
                 {{{"levels/theme0/Meadow1"}, {}, {}, "", "beep"}, {{"levels/theme1/Cave1"}, {}, {}, "", ""}});
    eng::Engine engine(std::make_unique<eng::HeadlessPlatform>());
    eng::GameObject* go = eng::Instantiate("scene/SoundManager");
    ASSERT_NE(go, nullptr);
    eng::AudioSource* music = go->GetComponent<game::SoundManager>()->bgmPlayer.Get();

    Catalogue().SetTheme(0);
    ASSERT_TRUE(music->IsPlaying());
    engine.RunFrames(3);
    const float playedFor = music->time();
    ASSERT_GT(playedFor, 0.0f);
    Catalogue().SetTheme(0);
    EXPECT_FLOAT_EQ(music->time(), playedFor) << "not started again";
    // A theme without music leaves what plays.
    Catalogue().SetTheme(1);
    EXPECT_TRUE(music->IsPlaying());
    EXPECT_EQ(music->clip()->Name(), "beep");
}

} // namespace
