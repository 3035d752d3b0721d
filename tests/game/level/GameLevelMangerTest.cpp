#include "game/level/GameLevelManger.h"

#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/GameSession.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/render/Light2D.h"
#include "engine/storage/SaveFile.h"
#include "game/core/EventManager.h"
#include "game/grid/InputController.h"
#include "game/grid/PlayerMovement.h"
#include "game/level/GameDataManager.h"
#include "game/level/HintManager.h"
#include "game/level/Room.h"
#include "game/ui/LevelSelectButton.h"
#include "game/ui/SelectLevelPage.h"
#include "tests/support/GameFolder.h"

namespace {

using game::EventDefineEnum;
using game::EventManager;
using game::GameDataManager;

constexpr const char* kStart = "tap:Title/TitleScreen/Start";

// The level flow in the real game scene, over catalogues made of the fixed test rooms
// (testsupport::GameFolderTest::UseFlowCatalogue names their swipes).
class GameLevelMangerTest : public testsupport::GameFolderTest {
protected:
    void Begin() {
        std::string error;
        ASSERT_TRUE(session.Start(error)) << error;
        Steps(kStart);
    }
    void Steps(const std::string& script) {
        std::stringstream in(script);
        std::string step;
        while (std::getline(in, step, ',')) {
            std::string error;
            ASSERT_TRUE(session.Step(step, error)) << step << ": " << error;
        }
    }
    game::GameLevelManger* Levels() { return session.engine().FindObjectOfType<game::GameLevelManger>(); }
    std::string Scene() { return session.engine().activeScene().name(); }
    int Level() { return Levels() && Levels()->currentRoom() ? Levels()->currentRoom()->level() : -100; }
    game::SelectLevelPage* Page() { return session.engine().FindObjectOfType<game::SelectLevelPage>(true); }
    game::LevelState State(int level) { return Page()->Buttons().at(static_cast<size_t>(level - 1))->levelState; }
    void Load(int level, bool isFirst) {
        EventManager::instance().TriggerEvent(EventDefineEnum::LoadGameByLevel, level, isFirst);
        Steps("wait:6");
    }

    app::GameSession session;
};

TEST_F(GameLevelMangerTest, FinishingTheTouristLevels_StartsThemeZeroAtItsFirstEntry) {
    UseCatalogue({{"levels/test/down_right"}},
                 {{{"levels/test/two_coins", "levels/test/coin_pocket"}}, {{"levels/test/lava_corner"}}});
    Begin();
    ASSERT_EQ(Levels()->themeIndex(), -1);
    const int loadsBefore = GameDataManager::instance().PlayedLevelCounts();
    Steps("D,R");
    EXPECT_EQ(Levels()->themeIndex(), 0);
    EXPECT_EQ(Level(), 1);
    EXPECT_EQ(Levels()->totalLevelAmount(), 2);
    EXPECT_FALSE(GameDataManager::instance().IsTourist());
    EXPECT_EQ(GameDataManager::instance().CurrentLevel(), 0) << "level 0 stands for the new list's first entry";
    EXPECT_EQ(GameDataManager::instance().PlayedLevelCounts(), loadsBefore + 2) << "the outer and the nested load";
}

TEST_F(GameLevelMangerTest, TheEndScreenFollowsTheLastTheme) {
    struct Case {
        std::vector<testsupport::TestList> themes;
        std::string script; // from the first tourist level on
        int themesPlayed;
    };
    const std::vector<Case> cases = {
        {{{{"levels/test/two_coins"}}, {{"levels/test/lava_corner"}}, {{"levels/test/down_right"}}},
         "D,R,D,R,U,D,R,D,D,R",
         3},
        {{{{"levels/test/two_coins"}}}, "D,R,D,R,U,D", 1},
    };
    for (const Case& c : cases) {
        UseCatalogue({{"levels/test/down_right"}}, c.themes);
        app::GameSession run;
        std::string error;
        ASSERT_TRUE(run.Start(error)) << error;
        int themes = 0;
        int lastTheme = -1;
        std::stringstream in(std::string(kStart) + "," + c.script);
        std::string step;
        while (std::getline(in, step, ',')) {
            ASSERT_TRUE(run.Step(step, error)) << step << ": " << error;
            if (auto* levels = run.engine().FindObjectOfType<game::GameLevelManger>();
                levels && levels->themeIndex() != lastTheme) {
                lastTheme = levels->themeIndex();
                if (lastTheme >= 0) ++themes;
            }
        }
        EXPECT_EQ(run.engine().activeScene().name(), "EndScreen") << c.themes.size() << " themes";
        EXPECT_EQ(themes, c.themesPlayed) << c.themes.size() << " themes";
        run.Stop();
        DestroyManagers();
        ForgetProgress();
    }
}

TEST_F(GameLevelMangerTest, OnlyALevelBeyondTheListChangesTheTheme) {
    UseCatalogue({{"levels/test/down_right", "levels/test/coin_pocket"}},
                 {{{"levels/test/two_coins"}}, {{"levels/test/lava_corner"}}});
    Begin();
    Load(2, true);
    EXPECT_EQ(Levels()->themeIndex(), -1);
    EXPECT_EQ(Level(), 2);
    Load(3, true);
    EXPECT_EQ(Levels()->themeIndex(), 0);
    EXPECT_EQ(Level(), 1);
}

TEST_F(GameLevelMangerTest, EachListBringsItsLight_AndAListWithoutOneKeepsTheLast) {
    UseCatalogue({{"levels/test/down_right"}, {}, {}, "Tourist"}, {{{"levels/test/two_coins"}, {}, {}, "Meadow"},
                                                                   {{"levels/test/lava_corner"}},
                                                                   {{"levels/test/down_right"}}});
    Begin();
    auto lights = [&] {
        std::vector<std::string> names;
        std::vector<eng::Light2D*> found;
        for (const auto& root : session.engine().activeScene().roots()) root->GetComponentsInChildren(found, true);
        for (eng::Light2D* l : found) names.push_back(l->gameObject()->Name());
        return names;
    };
    EXPECT_EQ(lights(), std::vector<std::string>{"TouristLight"});
    EXPECT_EQ(Levels()->currentLight()->transform()->parent()->gameObject()->Name(), "Game");
    Steps("D,R");
    EXPECT_EQ(lights(), std::vector<std::string>{"MeadowLight"});
    Steps("D,R,U,D");
    EXPECT_EQ(Levels()->themeIndex(), 1);
    EXPECT_EQ(lights(), std::vector<std::string>{"MeadowLight"});
}

TEST_F(GameLevelMangerTest, TheHintIsPreparedOnlyWhenALevelIsPlayedAgain) {
    UseCatalogue({{"levels/test/lava_pits"}, {}, {"data:levels/test/lava_pits_hint"}},
                 {{{"levels/test/two_coins"}}, {{"levels/test/lava_corner"}}});
    Begin();
    auto* hints = session.engine().FindObjectOfType<game::HintManager>();
    ASSERT_NE(hints, nullptr);
    EXPECT_TRUE(hints->pathObjects().empty());
    Steps("D"); // into the lava
    EXPECT_EQ(hints->pathObjects().size(), 6u);
    EXPECT_EQ(Level(), 1);
}

TEST_F(GameLevelMangerTest, ALevelLoadedWhileTheHintWalks_GivesTheInputBack) {
    UseCatalogue({{"levels/test/lava_pits"}, {}, {"data:levels/test/lava_pits_hint"}},
                 {{{"levels/test/two_coins"}}, {{"levels/test/lava_corner"}}});
    Begin();
    Steps("D");
    EventManager::instance().TriggerEvent(EventDefineEnum::ShowHintPlayerMove);
    session.engine().RunFrames(60);
    ASSERT_FALSE(game::InputController::CanMove);
    ASSERT_FALSE(Levels()->currentRoom()->player()->activeSelf());

    Load(1, false); // the restart button
    EXPECT_TRUE(game::InputController::CanMove);
    ASSERT_NE(Levels()->currentRoom()->player(), nullptr);
    EXPECT_TRUE(Levels()->currentRoom()->player()->activeInHierarchy());
    EXPECT_EQ(session.engine().FindObjectOfType<game::HintManager>()->pathObjects().size(), 6u) << "offered anew";
}

TEST_F(GameLevelMangerTest, ARestartDuringTheSlideIn_LeavesOneRoomAndOneFigure) {
    UseCatalogue({{"levels/test/down_right", "levels/test/coin_pocket"}},
                 {{{"levels/test/two_coins"}}, {{"levels/test/lava_corner"}}});
    Begin();
    for (const auto& [level, isFirst] : {std::pair{2, true}, std::pair{2, false}}) {
        EventManager::instance().TriggerEvent(EventDefineEnum::LoadGameByLevel, level, isFirst);
        session.engine().RunFrames(30); // the new room is still sliding in
        ASSERT_TRUE(Levels()->currentRoom()->isEntering());
    }
    Load(1, true);
    std::vector<game::Room*> rooms;
    std::vector<game::PlayerMovement*> figures;
    for (const auto& root : session.engine().activeScene().roots()) {
        root->GetComponentsInChildren(rooms, true);
        root->GetComponentsInChildren(figures, true);
    }
    EXPECT_EQ(rooms.size(), 1u);
    EXPECT_EQ(figures.size(), 1u);
    EXPECT_EQ(Level(), 1);
}

// After the walk the hint figure goes, but its markers stay on the room until the player's
// first swipe, and a level loaded before it takes them away too.
TEST_F(GameLevelMangerTest, AfterTheHintWalk_TheMarkersStayUntilTheFirstMove) {
    UseCatalogue({{"levels/test/lava_pits"}, {}, {"data:levels/test/lava_pits_hint"}}, {{{"levels/test/two_coins"}}});
    Begin();
    auto* hints = session.engine().FindObjectOfType<game::HintManager>();
    ASSERT_NE(hints, nullptr);
    const auto markersShown = [&] {
        int shown = 0;
        for (const auto& marker : hints->pathObjects()) shown += marker && marker->activeInHierarchy();
        return shown;
    };
    for (const bool restart : {false, true}) {
        SCOPED_TRACE(restart ? "a level loaded before moving" : "a swipe");
        if (restart) Load(1, true); // back to the level's start
        Steps("D");                 // into the lava: the hint is offered
        EventManager::instance().TriggerEvent(EventDefineEnum::ShowHintPlayerMove);
        Steps("wait:10"); // the walk is over
        ASSERT_TRUE(game::InputController::CanMove);
        EXPECT_EQ(hints->player(), nullptr) << "the hint figure is gone";
        EXPECT_EQ(markersShown(), 6);
        session.engine().RunFrames(120);
        EXPECT_EQ(markersShown(), 6) << "they wait for the player";
        if (restart) {
            Load(1, true);
        } else {
            Steps("R");
        }
        EXPECT_EQ(markersShown(), 0);
        EXPECT_TRUE(hints->pathObjects().empty());
    }
}

// The hint holds the figure: the level selection opened and closed during the walk leaves it
// held and hidden, and when the walk is over the figure moves again.
TEST_F(GameLevelMangerTest, TheLevelSelectionOpenedDuringAHintWalk_HandsTheFigureBackWhenTheWalkEnds) {
    UseCatalogue({{"levels/test/lava_pits"}, {}, {"data:levels/test/lava_pits_hint"}}, {{{"levels/test/two_coins"}}});
    Begin();
    Steps("D"); // into the lava: the hint is offered
    EventManager::instance().TriggerEvent(EventDefineEnum::ShowHintPlayerMove);
    session.engine().RunFrames(60);
    eng::GameObject* figure = Levels()->currentRoom()->player();
    ASSERT_NE(figure, nullptr);
    EventManager::instance().TriggerEvent(EventDefineEnum::OpenSelectLevelPage);
    Page()->HidePage();
    EXPECT_FALSE(game::InputController::CanMove);
    session.platform().PressKey(eng::KeyCode::RightArrow);
    session.engine().RunFrames(5);
    EXPECT_FALSE(figure->activeSelf()) << "hidden until the walk ends";

    Steps("wait:10"); // the walk is over
    ASSERT_TRUE(game::InputController::CanMove);
    ASSERT_TRUE(figure->activeInHierarchy());
    const glm::vec3 before = figure->transform()->position();
    Steps("R");
    EXPECT_NE(figure->transform()->position(), before);
}

// A new theme is entered as level 0; its first level books its coin under its own number, and
// the level selection shows the new list's levels, not the tourist ones.
TEST_F(GameLevelMangerTest, ANewThemesFirstLevel_BooksUnderItsOwnNumber_AndTheSelectionFollowsTheList) {
    UseCatalogue({{"levels/test/down_right"}},
                 {{{"levels/test/coin_pocket", "levels/test/two_coins"}, {1, 2}}, {{"levels/test/lava_corner"}}});
    Begin();
    Steps("D,R,tap:Menu/GameMenu/TopBar/Pause");
    ASSERT_EQ(Page()->Buttons().size(), 2u);
    EXPECT_TRUE(Page()->Buttons()[0]->IsPlaying());
    EXPECT_EQ(State(1), game::LevelState::unlocked);
    EXPECT_EQ(State(2), game::LevelState::locked) << "not played yet";
    Steps("tap:SelectLevelPage/Panel/Content/2");
    EXPECT_EQ(Level(), 1);
    Steps("tap:SelectLevelPage/Panel/Close,R,D,L"); // its coin on the way
    ASSERT_EQ(Level(), 2);
    EXPECT_EQ(GameDataManager::instance().GetCoinByLevel(0, 1), 1);
    EXPECT_EQ(GameDataManager::instance().GetCoinByLevel(0, 0), -1);
    Steps("tap:Menu/GameMenu/TopBar/Pause");
    EXPECT_EQ(State(1), game::LevelState::completed);
    EXPECT_TRUE(Page()->Buttons()[1]->IsPlaying());
}

TEST_F(GameLevelMangerTest, ASavedThemeOrLevelOutOfRange_IsClampedWithOneLine_AndSavedSo) {
    struct Case {
        int level, theme;
        int playedTheme, playedLevel, savedLevel;
    };
    // Four themes of one level each.
    const Case cases[] = {{1, 99, 3, 1, 1}, {-7, 1, 1, 1, 0}, {5, 0, 0, 1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.level) + " in theme " + std::to_string(c.theme));
        UseFlowCatalogue();
        WriteProgress(c.level, c.theme, false, 1);
        eng::LogCapture capture;
        app::GameSession run;
        std::string error;
        ASSERT_TRUE(run.Start(error)) << error;
        ASSERT_TRUE(run.Step(kStart, error)) << error;
        auto* levels = run.engine().FindObjectOfType<game::GameLevelManger>();
        EXPECT_EQ(levels->themeIndex(), c.playedTheme);
        EXPECT_EQ(levels->currentRoom()->level(), c.playedLevel);
        EXPECT_EQ(capture.Count("is out of range"), 1);
        EXPECT_EQ(eng::SaveFile::LoadInt(GameDataManager::CurrentThemeKey), c.playedTheme);
        EXPECT_EQ(eng::SaveFile::LoadInt(GameDataManager::CurrentLevelKey), c.savedLevel);
        run.Stop();
        DestroyManagers();
        ForgetProgress();
    }
}

// A save from before finished levels were kept: what lies before the saved level counts as finished.
TEST_F(GameLevelMangerTest, AnOlderSave_CountsTheLevelsBeforeTheSavedOneAsFinished) {
    UseCatalogue({{"levels/test/down_right"}},
                 {{{"levels/test/two_coins", "levels/test/lava_corner"}},
                  {{"levels/test/two_coins", "levels/test/lava_corner", "levels/test/down_right"}}});
    WriteProgress(3, 1, false, 9);
    Begin();
    const GameDataManager& progress = GameDataManager::instance();
    EXPECT_TRUE(progress.IsLevelFinished(-1, 1));
    EXPECT_TRUE(progress.IsLevelFinished(0, 2));
    EXPECT_TRUE(progress.IsLevelFinished(1, 2));
    EXPECT_FALSE(progress.IsLevelFinished(1, 3)) << "the level being played";
    Steps("tap:Menu/GameMenu/TopBar/Pause");
    EXPECT_EQ(State(1), game::LevelState::completed);
    EXPECT_TRUE(Page()->Buttons()[2]->IsPlaying());
}

} // namespace
