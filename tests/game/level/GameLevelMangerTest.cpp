#include "game/level/GameLevelManger.h"

#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/GameSession.h"
#include "engine/core/Engine.h"
#include "engine/render/Light2D.h"
#include "game/core/EventManager.h"
#include "game/grid/InputController.h"
#include "game/grid/PlayerMovement.h"
#include "game/level/GameDataManager.h"
#include "game/level/HintManager.h"
#include "game/level/Room.h"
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
    void Load(int level, bool isFirst) {
        EventManager::instance().TriggerEvent(EventDefineEnum::LoadGameByLevel, level, isFirst);
        Steps("wait:6");
    }

    app::GameSession session;
};

TEST_F(GameLevelMangerTest, FinishingTheTouristLevels_StartsThemeZeroAtItsFirstEntry) {
    UseCatalogue({{"levels/test/down_right"}}, {{{"levels/test/two_coins", "levels/test/coin_pocket"}}, {{"levels/test/lava_corner"}}});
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
        std::string script;  // from the first tourist level on
        int themesPlayed;
    };
    const std::vector<Case> cases = {
        {{{{"levels/test/two_coins"}}, {{"levels/test/lava_corner"}}, {{"levels/test/down_right"}}}, "D,R,D,R,U,D,R,D,D,R", 3},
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
            if (auto* levels = run.engine().FindObjectOfType<game::GameLevelManger>(); levels && levels->themeIndex() != lastTheme) {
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
    UseCatalogue({{"levels/test/down_right", "levels/test/coin_pocket"}}, {{{"levels/test/two_coins"}}, {{"levels/test/lava_corner"}}});
    Begin();
    Load(2, true);
    EXPECT_EQ(Levels()->themeIndex(), -1);
    EXPECT_EQ(Level(), 2);
    Load(3, true);
    EXPECT_EQ(Levels()->themeIndex(), 0);
    EXPECT_EQ(Level(), 1);
}

TEST_F(GameLevelMangerTest, EachListBringsItsLight_AndAListWithoutOneKeepsTheLast) {
    UseCatalogue({{"levels/test/down_right"}, {}, {}, "Tourist"},
                 {{{"levels/test/two_coins"}, {}, {}, "Meadow"}, {{"levels/test/lava_corner"}}, {{"levels/test/down_right"}}});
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
    UseCatalogue({{"levels/test/lava_pits"}, {}, {"data:levels/test/lava_pits_hint"}}, {{{"levels/test/two_coins"}}, {{"levels/test/lava_corner"}}});
    Begin();
    auto* hints = session.engine().FindObjectOfType<game::HintManager>();
    ASSERT_NE(hints, nullptr);
    EXPECT_TRUE(hints->pathObjects().empty());
    Steps("D");  // into the lava
    EXPECT_EQ(hints->pathObjects().size(), 6u);
    EXPECT_EQ(Level(), 1);
}

TEST_F(GameLevelMangerTest, ALevelLoadedWhileTheHintWalks_GivesTheInputBack) {
    UseCatalogue({{"levels/test/lava_pits"}, {}, {"data:levels/test/lava_pits_hint"}}, {{{"levels/test/two_coins"}}, {{"levels/test/lava_corner"}}});
    Begin();
    Steps("D");
    EventManager::instance().TriggerEvent(EventDefineEnum::ShowHintPlayerMove);
    session.engine().RunFrames(60);
    ASSERT_FALSE(game::InputController::CanMove);
    ASSERT_FALSE(Levels()->currentRoom()->player()->activeSelf());

    Load(1, false);  // the restart button
    EXPECT_TRUE(game::InputController::CanMove);
    ASSERT_NE(Levels()->currentRoom()->player(), nullptr);
    EXPECT_TRUE(Levels()->currentRoom()->player()->activeInHierarchy());
    EXPECT_EQ(session.engine().FindObjectOfType<game::HintManager>()->pathObjects().size(), 6u) << "offered anew";
}

TEST_F(GameLevelMangerTest, ARestartDuringTheSlideIn_LeavesOneRoomAndOneFigure) {
    UseCatalogue({{"levels/test/down_right", "levels/test/coin_pocket"}}, {{{"levels/test/two_coins"}}, {{"levels/test/lava_corner"}}});
    Begin();
    for (const auto& [level, isFirst] : {std::pair{2, true}, std::pair{2, false}}) {
        EventManager::instance().TriggerEvent(EventDefineEnum::LoadGameByLevel, level, isFirst);
        session.engine().RunFrames(30);  // the new room is still sliding in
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

} // namespace
