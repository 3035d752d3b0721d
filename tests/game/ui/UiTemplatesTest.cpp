#include <string>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "game/level/GameSettingMenu.h"
#include "game/level/GameSetttingsPage.h"
#include "game/ui/GameInfoPage.h"
#include "game/ui/LevelSelectButton.h"
#include "game/ui/SelectLevelPage.h"
#include "game/ui/UIManager.h"
#include "tests/game/ui/MenuFixture.h"

namespace {

class UiTemplatesTest : public menutest::MenuTest {};

// Every menu template builds with all its references and assets found, and its pages hidden.
TEST_F(UiTemplatesTest, EveryTemplate_BuildsWithoutAProblem) {
    UseCatalogue();
    eng::LogCapture log;
    const struct {
        const char* name;
        bool (*rootHasItsPart)(eng::GameObject&);
    } templates[] = {
        {"LevelSelectButton",
         [](eng::GameObject& go) { return go.GetComponent<game::LevelSelectButton>() != nullptr; }},
        {"SelectLevelPage", [](eng::GameObject& go) { return go.GetComponent<game::SelectLevelPage>() != nullptr; }},
        {"GameMenu", [](eng::GameObject& go) { return go.GetComponent<game::GameSettingMenu>() != nullptr; }},
        {"SettingsPage", [](eng::GameObject& go) { return go.GetComponent<game::GameSetttingsPage>() != nullptr; }},
        {"Hud", [](eng::GameObject& go) { return go.GetComponent<game::GameInfoPage>() != nullptr; }},
        {"TitleScreen", [](eng::GameObject& go) { return go.GetComponent<game::UIManager>() != nullptr; }},
    };
    for (const auto& t : templates) {
        eng::GameObject* root = Ui(t.name);
        ASSERT_NE(root, nullptr) << t.name;
        EXPECT_TRUE(t.rootHasItsPart(*root)) << t.name;
        if (auto* canvas = root->GetComponent<eng::Canvas>()) {
            EXPECT_FALSE(canvas->enabled()) << t.name;
        }
    }
    Frames(2);
    EXPECT_TRUE(testsupport::Problems(log).empty()) << ::testing::PrintToString(testsupport::Problems(log));

    // The pages' own show and hide calls, wired in data, reach their canvas.
    auto* page = Ui("SelectLevelPage")->GetComponent<game::SelectLevelPage>();
    page->Initialize(5);
    page->ShowPage();
    EXPECT_TRUE(page->GetComponent<eng::Canvas>()->enabled());
    page->HidePage();
    EXPECT_FALSE(page->GetComponent<eng::Canvas>()->enabled());
    EXPECT_TRUE(testsupport::Problems(log).empty()) << ::testing::PrintToString(testsupport::Problems(log));
}

} // namespace
