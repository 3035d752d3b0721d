/*
 * Plays a whole game session through scripted keys and taps and checks which menu pages are open
 * after each step. Pages runs one step and returns the page list from the session's report, an
 * empty array when no page is open. The steps build on one another: the session must be started
 * and brought into LevelScene before Escape can open the level selection, and each key acts on
 * what the step before it left.
 */
#include "game/ui/MenuKeys.h"

#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/GameSession.h"
#include "engine/core/Engine.h"
#include "tests/support/GameFolder.h"

namespace {

class MenuKeysTest : public testsupport::GameFolderTest {
protected:
    // Uses EXPECT because gtest's ASSERT macros need a void function. A failed step is reported by
    // name, and the page list is read all the same.
    nlohmann::ordered_json Pages(app::GameSession& session, const std::string& step) {
        std::string error;
        EXPECT_TRUE(session.Step(step, error)) << step << ": " << error;
        return session.Report(1, step)["pages"];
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

// The title's start button is no Selectable, yet the keyboard reaches it like any control.
TEST_F(MenuKeysTest, KeysAlone_StartTheGame_AndWorkThePage) {
    app::GameSession session;
    std::string error;
    ASSERT_TRUE(session.Start(error)) << error;
    ASSERT_TRUE(session.Step("key:Return", error)) << error;  // shows the focus on Start
    // The first Return only made the focus visible, so the scene has not changed yet; the second
    // one presses Start.
    EXPECT_EQ(session.Report(1, "")["scene"], "GameStart");
    ASSERT_TRUE(session.Step("key:Return", error)) << error;
    ASSERT_EQ(session.Report(1, "")["scene"], "LevelScene");
    if (!eng::FindObjectOfType<game::MenuKeys>()) eng::GameObject::Create("MenuKeys")->AddComponent<game::MenuKeys>();

    EXPECT_EQ(Pages(session, "key:Escape"), nlohmann::ordered_json{"SelectLevelPage"});
    // The page's close control sits highest, so it comes first.
    EXPECT_EQ(Pages(session, "key:Down"), nlohmann::ordered_json{"SelectLevelPage"});
    // Down put the focus on the close control, so Return presses it and no page is left open.
    EXPECT_EQ(Pages(session, "key:Return"), nlohmann::ordered_json::array());
}

} // namespace
