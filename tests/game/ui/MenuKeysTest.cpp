#include "game/ui/MenuKeys.h"

#include <algorithm>
#include <functional>
#include <sstream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/GameSession.h"
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "game/level/GameLevelManger.h"
#include "game/level/Room.h"
#include "tests/support/GameFolder.h"

namespace {

using nlohmann::ordered_json;

class MenuKeysTest : public testsupport::GameFolderTest {
protected:
    // Uses EXPECT because gtest's ASSERT macros need a void function. A failed step is reported by
    // name, and the page list is read all the same.
    nlohmann::ordered_json Pages(app::GameSession& session, const std::string& step) {
        std::string error;
        EXPECT_TRUE(session.Step(step, error)) << step << ": " << error;
        return session.Report(1, step)["pages"];
    }

    // The report of the last of the comma-separated steps.
    static ordered_json Last(app::GameSession& session, const std::string& script) {
        std::stringstream in(script);
        std::string step, error;
        ordered_json report;
        while (std::getline(in, step, ',')) {
            EXPECT_TRUE(session.Step(step, error)) << step << ": " << error;
            report = session.Report(1, step);
        }
        return report;
    }

    static bool Loaded(const ordered_json& report) {
        const auto& events = report["events"];
        return std::find(events.begin(), events.end(), "LoadGameByLevel") != events.end();
    }

    static game::Room* CurrentRoom() {
        auto* levels = eng::FindObjectOfType<game::GameLevelManger>();
        return levels ? levels->currentRoom() : nullptr;
    }

    // The rooms standing under the level root: one, unless two were built over each other.
    static int Rooms(app::GameSession& session) {
        for (const auto& root : session.engine().activeScene().roots())
            if (root->IsAlive() && root->Name() == "Game") return root->transform()->Find("LevelRoot")->childCount();
        return 0;
    }

    static void RunUntil(app::GameSession& session, const std::function<bool()>& done) {
        for (int frame = 0; frame < 600 && !done(); ++frame) session.engine().Frame(eng::Engine::kFixedStep);
        ASSERT_TRUE(done());
    }
};

TEST_F(MenuKeysTest, Escape_OpensAndClosesTheLevelSelection_AndClosesTheSettingsFirst) {
    app::GameSession session;
    std::string error;
    ASSERT_TRUE(session.Start(error)) << error;
    ASSERT_TRUE(session.Step("tap:Title/TitleScreen/Start", error)) << error;
    ASSERT_EQ(session.Report(1, "")["scene"], "LevelScene");
    // Added only when the scene has none, so that one Escape is not handled twice.
    if (!eng::FindObjectOfType<game::MenuKeys>()) eng::GameObject::Create("MenuKeys")->AddComponent<game::MenuKeys>();

    const nlohmann::ordered_json none = nlohmann::ordered_json::array();
    const nlohmann::ordered_json levels = {"SelectLevelPage"};
    EXPECT_EQ(Pages(session, "key:Escape"), levels);
    EXPECT_EQ(Pages(session, "key:Escape"), none);
    EXPECT_EQ(Pages(session, "tap:Menu/GameMenu/TopBar/Settings"), nlohmann::ordered_json{"GameSetttingsPage"});
    // One Escape does one thing: it closes the settings, and a further press is needed to open the
    // level selection.
    EXPECT_EQ(Pages(session, "key:Escape"), none) << "the settings close, the level selection stays shut";
    EXPECT_EQ(Pages(session, "key:Escape"), levels);
    // The figure is free again once the page is gone.
    EXPECT_EQ(Pages(session, "key:Escape"), none);
    // Read after the page has closed. The D step must then change the cell, which it can do only
    // if closing gave the movement back.
    const auto before = session.Report(1, "")["player"]["cell"];
    EXPECT_EQ(Pages(session, "D"), none);
    EXPECT_NE(session.Report(1, "")["player"]["cell"], before);
}

// The title's start button is no Selectable, yet the keyboard reaches it like any control: the
// title opens with the focus on it, so one Return starts the game.
TEST_F(MenuKeysTest, KeysAlone_StartTheGame_AndWorkThePage) {
    app::GameSession session;
    std::string error;
    ASSERT_TRUE(session.Start(error)) << error;
    ASSERT_TRUE(session.Step("key:Return", error)) << error;
    ASSERT_EQ(session.Report(1, "")["scene"], "LevelScene");
    if (!eng::FindObjectOfType<game::MenuKeys>()) eng::GameObject::Create("MenuKeys")->AddComponent<game::MenuKeys>();

    EXPECT_EQ(Pages(session, "key:Escape"), nlohmann::ordered_json{"SelectLevelPage"});
    // The page's close control sits highest, so it comes first.
    EXPECT_EQ(Pages(session, "key:Down"), nlohmann::ordered_json{"SelectLevelPage"});
    EXPECT_EQ(Pages(session, "key:Return"), nlohmann::ordered_json::array());
}

// R is the menu's Restart on the keyboard: the same event, refused where the button cannot be
// pressed (under a page or an advertisement).
TEST_F(MenuKeysTest, R_RestartsTheLevel_ButNotUnderAPageOrAnAdvertisement) {
    UseFlowCatalogue();
    app::GameSession session;
    std::string error;
    ASSERT_TRUE(session.Start(error)) << error;
    // The third tourist level, where Down from the start is lava.
    const ordered_json start = Last(session, "tap:Title/TitleScreen/Start,D,R,R,D,L");
    ASSERT_EQ(start["level"], 3);
    const ordered_json moved = Last(session, "R");
    ASSERT_NE(moved["player"]["cell"], start["player"]["cell"]);

    const struct {
        const char* open;
        const char* close;
    } held[] = {{"key:Escape", "key:Escape"}, {"tap:Menu/GameMenu/TopBar/Settings", "key:Escape"}};
    for (const auto& h : held) {
        const ordered_json opened = Last(session, h.open);
        ASSERT_EQ(opened["pages"].size(), 1u) << h.open;
        const ordered_json pressed = Last(session, "key:R");
        EXPECT_FALSE(Loaded(pressed)) << h.open;
        EXPECT_EQ(pressed["pages"], opened["pages"]) << h.open;
        EXPECT_EQ(Last(session, h.close)["player"]["cell"], moved["player"]["cell"]) << h.open;
    }

    const ordered_json restarted = Last(session, "key:R");
    EXPECT_TRUE(Loaded(restarted));
    EXPECT_EQ(restarted["level"], 3);
    EXPECT_EQ(restarted["player"]["cell"], start["player"]["cell"]);
    EXPECT_TRUE(restarted["player"]["canMove"].get<bool>());

    ordered_json died;
    for (int death = 0; death < 5 && died["ad"].is_null(); ++death) died = Last(session, "D");
    ASSERT_FALSE(died["ad"].is_null()) << "deaths in a row show an interstitial";
    const ordered_json underAd = Last(session, "key:R");
    EXPECT_FALSE(Loaded(underAd));
    EXPECT_FALSE(underAd["ad"].is_null());
}

// A restart while the room slides out after its exit would call the finished level back; one
// while a room comes in would start it again. Neither R nor the menu's button restarts until the
// room stands.
TEST_F(MenuKeysTest, Restart_WaitsWhileTheRoomSlidesInOrOut) {
    UseFlowCatalogue();
    app::GameSession session;
    std::string error;
    ASSERT_TRUE(session.Start(error)) << error;
    Last(session, "tap:Title/TitleScreen/Start,D");
    eng::HeadlessPlatform& input = session.platform();

    // Into the exit: pressed while the room slides out, R does nothing.
    input.PressKey(eng::KeyCode::RightArrow);
    RunUntil(session, [] { return CurrentRoom() && CurrentRoom()->isMoving(); });
    input.PressKey(eng::KeyCode::R);
    RunUntil(session, [] { return CurrentRoom() && CurrentRoom()->level() == 2 && CurrentRoom()->isEntering(); });
    // And while the next one comes in, the menu's button does nothing either.
    ordered_json entered = Last(session, "tap:Menu/GameMenu/TopBar/Restart");
    EXPECT_EQ(entered["level"], 2);
    EXPECT_EQ(Rooms(session), 1);

    // A restart enters the room again: a second R during that entrance is refused too.
    input.PressKey(eng::KeyCode::R);
    RunUntil(session, [] { return CurrentRoom() && CurrentRoom()->isEntering(); });
    input.PressKey(eng::KeyCode::R);
    const ordered_json rested = Last(session, "wait:4");
    EXPECT_EQ(Rooms(session), 1);
    EXPECT_EQ(rested["level"], 2);
    EXPECT_TRUE(rested["player"]["canMove"].get<bool>());
    EXPECT_NE(Last(session, "R")["player"]["cell"], rested["player"]["cell"]) << "the figure plays on";
}

} // namespace
