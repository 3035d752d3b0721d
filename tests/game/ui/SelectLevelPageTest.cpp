#include "game/ui/SelectLevelPage.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/grid/InputController.h"
#include "game/level/GameDataManager.h"
#include "game/level/GameSettingMenu.h"
#include "game/level/LevelThemeDatabaseManager.h"
#include "game/ui/GameInfoPage.h"
#include "game/ui/GameUIManager.h"
#include "game/ui/LevelSelectButton.h"
#include "tests/game/ui/MenuFixture.h"

namespace {

using game::InputController;
using game::LevelSelectButton;
using game::LevelState;
using game::SelectLevelPage;
using menutest::LoadProbe;

// Tourist levels of 2, 1, 2, 3 and 1 coins; levels 1 to 3 finished and level 4 being played,
// with one of level 1's two coins and both of level 3's collected (so level 3 is done), and
// nothing recorded for level 2 in the tourist list: theme 0's level 2 record is not its own.
class SelectLevelPageTest : public menutest::MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        Saved(
            4,
            R"({"CoinsInLevels":[{"ThemeIndex":-1,"LevelIndex":1,"Coins":1},{"ThemeIndex":-1,"LevelIndex":3,"Coins":2},)"
            R"({"ThemeIndex":0,"LevelIndex":2,"Coins":1}]})",
            true, R"({"FinishedLevels":[{"ThemeIndex":-1,"Levels":[1,2,3]},{"ThemeIndex":0,"Levels":[5]}]})");
        UseCatalogue();
        page = Ui("SelectLevelPage")->GetComponent<SelectLevelPage>();
        page->Initialize(5);
        InputController::CanMove = true;
    }

    LevelSelectButton* ButtonFor(int level) const { return page->Buttons().at(static_cast<size_t>(level - 1)).Get(); }
    bool Shown() const { return page->GetComponent<eng::Canvas>()->enabled(); }

    SelectLevelPage* page = nullptr;
};

TEST_F(SelectLevelPageTest, ShowPage_TheListsFinishedLevelsAndTheOneBeingPlayedAreSelectable_WithTheirCoins) {
    const struct {
        int level;
        LevelState state;
        int icons;     // shown: the level's coins
        int collected; // in enabledColor
        bool playing;
    } cases[] = {
        {1, LevelState::unlocked, 2, 1, false},  {2, LevelState::unlocked, 1, 0, false},
        {3, LevelState::completed, 2, 2, false}, {4, LevelState::unlocked, 3, 0, true},
        {5, LevelState::locked, 1, 0, false},
    };
    ASSERT_EQ(page->Buttons().size(), 5u);
    EXPECT_EQ(page->titleText->GetText(), "Tourist") << "the list's name";
    EXPECT_FALSE(Shown()) << "hidden until asked for";
    // A second showing must find the same states and colours.
    for (int showing = 1; showing <= 2; ++showing) {
        page->ShowPage();
        EXPECT_TRUE(Shown());
        EXPECT_FALSE(InputController::CanMove);
        for (const auto& c : cases) {
            const std::string at = "level " + std::to_string(c.level) + ", showing " + std::to_string(showing);
            LevelSelectButton* button = ButtonFor(c.level);
            EXPECT_EQ(button->CurrentLevel(), c.level) << at;
            EXPECT_EQ(button->buttonText->GetText(), std::to_string(c.level)) << at;
            EXPECT_EQ(page->transform()->Find("Panel/Content/" + std::to_string(c.level)), button->transform()) << at;
            EXPECT_EQ(button->levelState, c.state) << at;
            EXPECT_EQ(button->IsPlaying(), c.playing) << at;
            EXPECT_EQ(button->playingMarker->activeSelf(), c.playing) << at;
            eng::Color color = button->completedColor;
            std::string picture = "ui/level_done";
            if (c.state == LevelState::locked) color = button->lockedColor, picture = "ui/level_locked";
            if (c.state == LevelState::unlocked) color = button->unlockedColor, picture = "ui/level";
            EXPECT_EQ(button->buttonImage->color, color) << at;
            // Not by colour alone: every state has its own picture.
            ASSERT_TRUE(button->buttonImage->sprite) << at;
            EXPECT_EQ(button->buttonImage->sprite->Name(), picture) << at;
            ASSERT_EQ(button->coins.size(), 3u);
            for (int i = 0; i < 3; ++i) {
                eng::Image* icon = button->coins[static_cast<size_t>(i)].Get();
                EXPECT_EQ(icon->gameObject()->activeSelf(), i < c.icons) << at << ", icon " << i;
                EXPECT_EQ(icon->color, i < c.collected ? button->enabledColor : button->disabledColor)
                    << at << ", icon " << i;
            }
        }
    }
    // Laid out as a grid: five to a row, every button in its own place.
    for (int a = 1; a <= 5; ++a)
        for (int b = a + 1; b <= 5; ++b)
            EXPECT_NE(ButtonFor(a)->GetComponent<eng::RectTransform>()->CanvasRect().center(),
                      ButtonFor(b)->GetComponent<eng::RectTransform>()->CanvasRect().center());
}

// Done means nothing is left to collect: coins booked twice over still count, and a level
// without coins is done once finished. A finished list stays open, whatever the furthest level.
TEST_F(SelectLevelPageTest, ShowPage_ALevelIsDoneOnceEveryCoinThereIsCollected) {
    // Meadow: levels of 1, 2 and 0 coins; a regular player on level 3 after levels 1 and 2. The
    // progress in use saves itself on the way out, so it goes before the new save is written.
    game::GameDataManager::DestroyInstance();
    Saved(3,
          R"({"CoinsInLevels":[{"ThemeIndex":0,"LevelIndex":1,"Coins":3},{"ThemeIndex":0,"LevelIndex":2,"Coins":1}]})",
          false, R"({"FinishedLevels":[{"ThemeIndex":0,"Levels":[1,2]}]})");
    game::GameDataManager::CreateInstance();
    game::LevelThemeDatabaseManager::instance().SetTheme(0);
    auto* meadow = Ui("SelectLevelPage")->GetComponent<SelectLevelPage>();
    meadow->Initialize(3);
    meadow->ShowPage();
    const LevelState expected[] = {LevelState::completed, LevelState::unlocked, LevelState::unlocked};
    for (int level = 1; level <= 3; ++level) {
        LevelSelectButton* button = meadow->Buttons().at(static_cast<size_t>(level - 1)).Get();
        EXPECT_EQ(button->levelState, expected[level - 1]) << "level " << level;
    }
    // Only the first icon exists on level 1, and it is lit; more booked coins light nothing more.
    LevelSelectButton* first = meadow->Buttons()[0].Get();
    EXPECT_EQ(first->coins[0]->color, first->enabledColor);
    EXPECT_FALSE(first->coins[1]->gameObject()->activeSelf());

    // Meadow done, the player in Caves: every Meadow level stays open.
    game::GameDataManager::instance().FinishLevel(0, 3, 0);
    game::GameDataManager::instance().PassLevel(1);
    meadow->ShowPage();
    EXPECT_EQ(meadow->Buttons()[2]->levelState, LevelState::completed) << "no coins to collect: done once finished";
    EXPECT_FALSE(meadow->Buttons()[2]->IsPlaying());
}

// After a theme change in the same session the page shows the new list, its name and its own
// records, and a level of it not yet played cannot be chosen.
TEST_F(SelectLevelPageTest, ShowPage_AfterAThemeChange_ShowsTheNewList) {
    LoadProbe* probe = Probe();
    game::GameDataManager& progress = game::GameDataManager::instance();
    auto& catalogue = game::LevelThemeDatabaseManager::instance();
    progress.FinishLevel(-1, 5, 1);
    catalogue.FinishTouristLevel();
    catalogue.SetTheme(0);
    progress.PassLevel(0); // the new theme is entered as level 0, its first entry
    page->ShowPage();
    ASSERT_EQ(page->Buttons().size(), 3u);
    EXPECT_EQ(page->LevelList(), 0);
    EXPECT_EQ(page->titleText->GetText(), "Meadow");
    EXPECT_TRUE(ButtonFor(1)->IsPlaying());
    EXPECT_EQ(ButtonFor(1)->levelState, LevelState::unlocked);
    EXPECT_EQ(ButtonFor(2)->levelState, LevelState::locked) << "theme 0's old record is no finish";
    EXPECT_EQ(ButtonFor(3)->levelState, LevelState::locked);
    EXPECT_FALSE(ButtonFor(1)->coins[1]->gameObject()->activeSelf()) << "Meadow 1 holds one coin";
    ButtonFor(3)->GetComponent<eng::Button>()->Click();
    EXPECT_TRUE(probe->loads.empty());
    Frames(1);
    EXPECT_EQ(page->transform()->Find("Panel/Content")->childCount(), 3) << "the tourist buttons are gone";
}

TEST_F(SelectLevelPageTest, Press_LockedButton_OnlyWritesPressingButton) {
    LoadProbe* probe = Probe();
    page->ShowPage();
    eng::LogCapture log;
    for (int press = 0; press < 2; ++press) ButtonFor(5)->GetComponent<eng::Button>()->Click();
    EXPECT_EQ(log.Count("Pressing button"), 2);
    for (const auto& line : log.Lines()) EXPECT_EQ(line.level, eng::LogLevel::Info) << line.text;
    EXPECT_TRUE(probe->loads.empty());
    EXPECT_TRUE(Shown());
    EXPECT_FALSE(InputController::CanMove);
}

TEST_F(SelectLevelPageTest, Press_SelectableButton2_LoadsItAnew_HidesThePage_AndLetsThePlayerMove) {
    LoadProbe* probe = Probe();
    page->ShowPage();
    eng::LogCapture log;
    ButtonFor(2)->GetComponent<eng::Button>()->Click();
    EXPECT_EQ(probe->loads, (std::vector<LoadProbe::Load>{{2, true}}));
    EXPECT_EQ(log.Count("Pressing button"), 1);
    EXPECT_FALSE(Shown());
    EXPECT_TRUE(InputController::CanMove);

    // The page's own close button hides it the same way, without loading anything.
    page->ShowPage();
    page->transform()->Find("Panel/Close")->gameObject()->GetComponent<eng::Button>()->Click();
    EXPECT_FALSE(Shown());
    EXPECT_TRUE(InputController::CanMove);
    EXPECT_EQ(probe->loads.size(), 1u);
}

// A hint's walk holds the figure: closing the page leaves it held; a level chosen ends the walk
// and starts free.
TEST_F(SelectLevelPageTest, Closing_GivesTheInputGateBackAsItFoundIt) {
    Probe();
    InputController::CanMove = false;
    page->ShowPage();
    page->ShowPage(); // shown twice: still what the first showing found
    page->transform()->Find("Panel/Close")->gameObject()->GetComponent<eng::Button>()->Click();
    EXPECT_FALSE(InputController::CanMove);

    page->ShowPage();
    ButtonFor(1)->GetComponent<eng::Button>()->Click();
    EXPECT_TRUE(InputController::CanMove);
}

TEST_F(SelectLevelPageTest, GameUIManager_BuildsThePages_AndThePauseButtonOpensTheLevelSelection) {
    eng::GameObject* root = eng::GameObject::Create("UI");
    auto* manager = root->AddComponent<game::GameUIManager>();
    eng::GameObject* menu = Ui("GameMenu");
    manager->_gameSettingMenu = menu->GetComponent<game::GameSettingMenu>();
    manager->_gameInfoPage = Ui("Hud")->GetComponent<game::GameInfoPage>();
    auto* selection = Ui("SelectLevelPage")->GetComponent<SelectLevelPage>();
    manager->_selectLevelPage = selection;
    auto* topBar = menu->transform()->Find("TopBar")->gameObject();
    manager->topMenuAnim = topBar->GetComponent<eng::TweenAnimation>();

    manager->Initialize();
    EXPECT_EQ(manager->TotalLevelAmount(), 5) << "the tourist list";
    EXPECT_EQ(selection->Buttons().size(), 5u);
    EXPECT_TRUE(manager->topMenuAnim->IsPlaying());

    auto* pause = menu->transform()->Find("TopBar/Pause")->gameObject()->GetComponent<eng::Button>();
    const int counted = game::GameDataManager::instance().OpenMenuCounts();
    pause->Click();
    EXPECT_TRUE(selection->GetComponent<eng::Canvas>()->enabled());
    EXPECT_FALSE(InputController::CanMove);
    EXPECT_EQ(selection->Buttons()[1]->levelState, LevelState::unlocked);
    EXPECT_EQ(selection->Buttons()[2]->levelState, LevelState::completed);
    EXPECT_EQ(selection->Buttons()[4]->levelState, LevelState::locked);
    EXPECT_EQ(game::GameDataManager::instance().OpenMenuCounts(), counted + 1);

    // Disposed: the menu, the HUD and the bus no longer reach the page.
    selection->HidePage();
    manager->Dispose();
    pause->Click();
    game::EventManager::instance().TriggerEvent(game::EventDefineEnum::OpenSelectLevelPage);
    EXPECT_FALSE(selection->GetComponent<eng::Canvas>()->enabled());
    EXPECT_EQ(game::GameDataManager::instance().OpenMenuCounts(), counted + 1);
}

} // namespace
