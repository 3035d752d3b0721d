#include "game/ui/GameInfoPage.h"

#include <filesystem>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/data/Sprite.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/EventManager.h"
#include "game/level/LevelThemeDatabaseManager.h"
#include "game/level/MoveHistory.h"
#include "game/ui/RoomBanner.h"
#include "game/ui/UiCoin.h"
#include "tests/game/objects/GameAssets.h"
#include "tests/game/ui/MenuFixture.h"

namespace {

using game::EventDefineEnum;
using game::EventManager;
using game::GameInfoPage;
using game::UiCoin;

// The checks compare sprites by address, so each one is a separate object. The returned vector
// owns them and has to outlive the HUD's use of them.
std::vector<std::unique_ptr<eng::Sprite>> Pictures(int n) {
    std::vector<std::unique_ptr<eng::Sprite>> pictures;
    for (int i = 0; i < n; ++i)
        pictures.push_back(std::make_unique<eng::Sprite>("coins" + std::to_string(i), "", glm::ivec2(0), false));
    return pictures;
}

// The HUD template with pictures for 0 to 3 coins, over the test catalogue.
class GameInfoPageTest : public menutest::MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        // Written before the catalogue is created, which reads it. The save is a tourist's, so
        // levels 1 to 5 hold 2, 1, 2, 3 and 1 coins.
        Saved(1, R"({"CoinsInLevels":[]})");
        UseCatalogue();
    }

    GameInfoPage* Hud() {
        auto* hud = Ui("Hud")->GetComponent<GameInfoPage>();
        // The template's own pictures give way to ones the checks can tell apart.
        hud->uiCoin->coinList.clear();
        for (const auto& picture : pictures) hud->uiCoin->coinList.emplace_back(picture.get());
        hud->Initialize();
        return hud;
    }
    static void Load(int level, bool isFirstLevel) {
        EventManager::instance().TriggerEvent(EventDefineEnum::LoadGameByLevel, level, isFirstLevel);
    }
    static void GainCoin() { EventManager::instance().TriggerEvent(EventDefineEnum::GainCoin); }
    eng::Sprite* Shown(GameInfoPage* hud) const { return hud->uiCoin->coinImage->sprite.Get(); }
    static std::string Count(GameInfoPage* hud) { return hud->uiCoin->coinText->GetText(); }
    static bool BoxShown(GameInfoPage* hud) { return hud->uiCoin->coinBox->activeSelf(); }

    std::vector<std::unique_ptr<eng::Sprite>> pictures = Pictures(4);
};

TEST_F(GameInfoPageTest, FollowsLoadsCoinsAndRespawns_UntilDisposed) {
    GameInfoPage* hud = Hud();
    Load(4, true);
    EXPECT_EQ(hud->levelText->GetText(), "Level - 4");
    EXPECT_EQ(Shown(hud), pictures[0].get());
    EXPECT_EQ(hud->uiCoin->Total(), 3);
    EXPECT_EQ(Count(hud), "0 / 3");
    EXPECT_TRUE(BoxShown(hud));

    GainCoin();
    GainCoin();
    EXPECT_EQ(Shown(hud), pictures[2].get());
    EXPECT_EQ(hud->uiCoin->CurrentAmount(), 2);
    EXPECT_EQ(Count(hud), "2 / 3");

    Load(4, false); // a respawn after dying with two coins
    EXPECT_EQ(Shown(hud), pictures[0].get());
    EXPECT_EQ(Count(hud), "0 / 3");
    EXPECT_EQ(hud->uiCoin->CurrentAmount(), 0);
    EXPECT_EQ(hud->levelText->GetText(), "Level - 4");

    Load(2, true);
    EXPECT_EQ(hud->levelText->GetText(), "Level - 2");
    EXPECT_EQ(hud->uiCoin->Total(), 1);

    hud->Dispose();
    Load(5, true);
    GainCoin();
    EXPECT_EQ(hud->levelText->GetText(), "Level - 2");
    EXPECT_EQ(hud->uiCoin->CurrentAmount(), 0);
}

TEST_F(GameInfoPageTest, ParLabel_FollowsTheAttemptsSwipes_BesideTheParWhenItIsKnown) {
    // The first level has a par of 5; the second has not been measured.
    game::LevelThemeDatabaseManager::DestroyInstance();
    const auto root = folder / "par";
    std::filesystem::create_directories(root);
    const nlohmann::json list = {{"_themeName", "Tourist"},
                                 {"_levelData",
                                  {{{"Level", 1}, {"LevelTemplate", "levels/Tourist1"}, {"CoinAmount", 2}, {"Par", 5}},
                                   {{"Level", 2}, {"LevelTemplate", "levels/Tourist2"}, {"CoinAmount", 1}}}}};
    storage_test::WriteBytes(root / "LevelThemeDatabase.json",
                             nlohmann::json{{"_touristLevelDatabase", list}, {"_levelDatabase", {list}}}.dump());
    eng::Resources::SetRoot(root);
    game::LevelThemeDatabaseManager::CreateInstance();
    eng::Resources::SetRoot(TD_ASSET_DIR);

    GameInfoPage* hud = Hud();
    const auto attempt = [](int swipes, int coins) { game::MoveHistory::OnChanged().Invoke(swipes, coins); };
    const auto label = [&] { return hud->parText->GetText(); };
    Load(1, true);
    EXPECT_EQ(label(), "0 / par 5");
    attempt(3, 0);
    EXPECT_EQ(label(), "3 / par 5");
    GainCoin();
    GainCoin();
    attempt(2, 1); // an undo that gave a coin back
    EXPECT_EQ(label(), "2 / par 5");
    EXPECT_EQ(hud->uiCoin->CurrentAmount(), 1);
    EXPECT_EQ(Shown(hud), pictures[1].get());
    EXPECT_EQ(Count(hud), "1 / 2");
    Load(1, false);
    EXPECT_EQ(label(), "0 / par 5");

    Load(2, true);
    EXPECT_EQ(label(), "0");
    attempt(4, 0);
    EXPECT_EQ(label(), "4");
    EXPECT_EQ(hud->levelText->GetText(), "Level - 2") << "the level label is the HUD's as before";

    hud->Dispose();
    attempt(1, 0);
    EXPECT_EQ(label(), "4");
}

TEST_F(GameInfoPageTest, ThemeChange_NestedDelivery_NamesTheLevelActuallyPlayed) {
    // The level manager listens before the HUD, so it hears each request after it, and moves
    // on to the first theme when the tourist list is done.
    menutest::LoadProbe* levelManager = Probe();
    levelManager->then = [](std::int32_t level, bool) {
        auto& catalogue = game::LevelThemeDatabaseManager::instance();
        if (level <= catalogue.GetAllLevelAmount()) return;
        catalogue.FinishTouristLevel();
        catalogue.SetTheme(0);
        Load(0, true);
    };
    GameInfoPage* hud = Hud();
    Load(6, true); // past the five tourist levels
    EXPECT_EQ(levelManager->loads, (std::vector<menutest::LoadProbe::Load>{{6, true}, {0, true}}));
    EXPECT_EQ(hud->levelText->GetText(), "Level - 1");
    EXPECT_EQ(hud->uiCoin->Total(), 1) << "the first Meadow level's coins";
    EXPECT_EQ(Shown(hud), pictures[0].get());
    EXPECT_EQ(hud->roomBanner->titleText->GetText(), "Meadow") << "the new theme opens with its name";
    EXPECT_TRUE(hud->roomBanner->titleBox->activeSelf());
}

TEST_F(GameInfoPageTest, RoomBanner_NamesAListsFirstRoom_AndTellsHowToPlayOncePerInstallation) {
    GameInfoPage* hud = Hud();
    game::RoomBanner* banner = hud->roomBanner.Get();
    ASSERT_TRUE(banner);
    const auto title = [&] { return banner->titleBox->activeSelf() ? banner->titleText->GetText() : ""; };
    const auto howToPlay = [&] { return banner->howToPlay->activeSelf(); };

    Load(1, true);
    EXPECT_EQ(title(), "Tourist");
    EXPECT_TRUE(howToPlay());
    EXPECT_EQ(eng::PlayerPrefs::GetInt(game::RoomBanner::HowToPlayShownKey), 1);
    Frames(60);
    game::MoveHistory::OnChanged().Invoke(1, 0); // the first move
    EXPECT_FALSE(howToPlay());
    EXPECT_EQ(title(), "Tourist");
    Frames(150);
    EXPECT_EQ(title(), "") << "shown only while the room opens";

    // A restart, a later room, and the first room again: no name but the last, and no lesson.
    for (const auto& [level, isFirst, shown] : {std::tuple{1, false, ""}, {2, true, ""}, {1, true, "Tourist"}}) {
        Load(level, isFirst);
        EXPECT_EQ(title(), shown) << level << " " << isFirst;
        EXPECT_FALSE(howToPlay()) << level << " " << isFirst;
    }
    // A request past the list's end falls back on its first entry: that does not open it.
    Load(9, true);
    EXPECT_EQ(title(), "");
}

TEST_F(GameInfoPageTest, WithoutACatalogue_ShowsTheRequestedNumberAndNoCoins) {
    game::LevelThemeDatabaseManager::DestroyInstance();
    eng::Resources::SetRoot(folder); // no catalogue here
    game::LevelThemeDatabaseManager::CreateInstance();
    eng::Resources::SetRoot(TD_ASSET_DIR);
    GameInfoPage* hud = Hud();
    Load(7, true);
    EXPECT_EQ(hud->levelText->GetText(), "Level - 7");
    EXPECT_EQ(hud->uiCoin->Total(), 0);
    EXPECT_FALSE(BoxShown(hud)) << "a level without coins has no coin box";
}

TEST_F(GameInfoPageTest, UiCoin_PastTheEndOfItsPictures_ShowsTheLastAndLogsOncePerIndicator) {
    auto* first = Ui("Hud")->GetComponent<GameInfoPage>()->uiCoin.Get();
    auto* second = Ui("Hud")->GetComponent<GameInfoPage>()->uiCoin.Get();
    for (UiCoin* coin : {first, second}) {
        coin->coinList.clear();
        coin->coinList.emplace_back(pictures[0].get());
        coin->coinList.emplace_back(pictures[1].get());
    }
    eng::LogCapture log;
    first->InitCoins(3);
    for (int i = 0; i < 3; ++i) first->GainACoin();
    EXPECT_EQ(first->coinImage->sprite.Get(), pictures[1].get());
    EXPECT_EQ(first->CurrentAmount(), 3);
    second->InitCoins(3);
    second->GainACoin();
    second->GainACoin();
    EXPECT_EQ(second->coinImage->sprite.Get(), pictures[1].get());
    EXPECT_EQ(storage_test::ErrorLinesNaming(log, "coinList has no picture"), 2)
        << ::testing::PrintToString(log.Texts());

    // No pictures at all: nothing to show, nothing to report.
    auto* bare = Ui("Hud")->GetComponent<GameInfoPage>()->uiCoin.Get();
    bare->coinList.clear();
    bare->coinImage->sprite = eng::Ref<eng::Sprite>();
    log.Clear();
    bare->InitCoins(2);
    bare->GainACoin();
    EXPECT_EQ(bare->coinImage->sprite.Get(), nullptr);
    EXPECT_EQ(bare->CurrentAmount(), 1);
    EXPECT_TRUE(testsupport::Problems(log).empty());

    auto* label = eng::GameObject::Create("Label")->AddComponent<eng::Text>();
    bare->coinText = label;
    bare->SetCoinText(1, 3);
    EXPECT_EQ(label->GetText(), "1 / 3");
}

} // namespace
