#include "game/ui/UIManager.h"

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/data/OperationRegistry.h"
#include "engine/data/Resources.h"
#include "engine/data/TemplateAsset.h"
#include "engine/services/ServiceSettings.h"
#include "engine/services/Services.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/GameStartButton.h"
#include "game/ui/LevelSelect.h"
#include "game/ui/LevelSelectButton.h"
#include "game/ui/SendMessage.h"
#include "game/ui/WebLink.h"
#include "tests/game/ui/MenuFixture.h"

namespace {

using game::GameStartButton;
using game::UIManager;

class TitleScreenTest : public menutest::MenuTest {
protected:
    // The path is relative to root and must exist, because the result of Find is used at once.
    eng::GameObject* Part(eng::GameObject* root, const std::string& path) {
        return root->transform()->Find(path)->gameObject();
    }
    // A finger going down on the middle of the object, and nothing more.
    void PressOn(eng::GameObject* target) {
        // The press is scripted input, and the frame after it gives the engine its chance to act
        // on it.
        headless->PointerDown(target->GetComponent<eng::RectTransform>()->ScreenRect().center());
        Frames(1);
    }
};

TEST_F(TitleScreenTest, StartButton_APressAlone_StartsTheGameScene) {
    // An empty builder is enough: the scene only has to exist under this name for the button to
    // switch to it.
    engine->scenes().RegisterScene("LevelScene", [](eng::Scene&) {});
    eng::GameObject* title = Ui("TitleScreen");
    eng::GameObject* marker = eng::GameObject::Create("Started");
    // Keeps the marker alive through the scene change, so that its state can still be read at the
    // end.
    eng::DontDestroyOnLoad(marker);
    // The listener calls SetActive(false) on the marker, so a marker found inactive later shows
    // that _onStartGame was raised.
    title->GetComponent<UIManager>()->_onStartGame.Add(eng::Ref<eng::Object>(marker), "SetActive", false);

    // No release follows, so the scene has to change on the press itself, within the one frame
    // that PressOn runs.
    PressOn(Part(title, "Start"));
    EXPECT_EQ(engine->activeScene().name(), "LevelScene") << "the finger is still down";
    EXPECT_FALSE(marker->activeSelf()) << "the scene's own start callbacks ran";
}

TEST_F(TitleScreenTest, StartButton_WithoutTheManager_IgnoresPresses) {
    // Registered here as well, so that a missing scene cannot be the reason why the game does not
    // start.
    engine->scenes().RegisterScene("LevelScene", [](eng::Scene&) {});
    eng::GameObject* title = Ui("TitleScreen");
    eng::GameObject* start = Part(title, "Start");
    eng::Destroy(title->GetComponent<UIManager>());
    // Lets the destruction go through; the count below expects the manager's listener to be gone
    // by then.
    Frames(1);
    EXPECT_EQ(start->GetComponent<GameStartButton>()->OnPointerDownEvent.ListenerCount(), 0);
    PressOn(start);
    // The release completes the click, so neither half of it may start the game.
    headless->PointerUp(start->GetComponent<eng::RectTransform>()->ScreenRect().center());
    Frames(2);
    EXPECT_NE(engine->activeScene().name(), "LevelScene");
}

TEST_F(TitleScreenTest, WebLink_OpensOnlyAnHttpsAddress) {
    const struct {
        std::string url;
        bool opens;
    } cases[] = {
        {"https://tumbledown.example/", true},  {"https://tumbledown.example/games?from=title&lang=en", true},
        {"http://tumbledown.example/", false},  {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},         {" https://tumbledown.example/", false},
        {"HTTPS://tumbledown.example/", false}, {"", false},
    };
    eng::Button* link = Part(Ui("TitleScreen"), "WebLink")->GetComponent<eng::Button>();
    for (const auto& c : cases) {
        eng::ServiceSettings settings;
        settings.webLinkUrl = c.url;
        eng::Services::SetSettings(settings);
        const size_t before = headless->openedUrls().size();
        eng::LogCapture log;
        link->Click();
        if (c.opens) {
            ASSERT_EQ(headless->openedUrls().size(), before + 1) << c.url;
            EXPECT_EQ(headless->openedUrls().back(), c.url);
            EXPECT_TRUE(testsupport::Problems(log).empty()) << c.url;
        } else {
            EXPECT_EQ(headless->openedUrls().size(), before) << c.url;
            EXPECT_EQ(storage_test::ErrorLinesNaming(log, "'" + c.url + "'"), 1) << c.url;
            EXPECT_EQ(testsupport::Problems(log).size(), 1u) << c.url;
        }
    }
}

TEST_F(TitleScreenTest, WebLinkAddress_IsReadFromTheProjectFile) {
    eng::LogCapture log;
    const auto project = eng::ServiceSettings::FromFile(std::filesystem::path(TD_ASSET_DIR) / "project.json");
    EXPECT_TRUE(project.webLinkUrl.starts_with("https://")) << project.webLinkUrl;
    EXPECT_TRUE(log.Lines().empty());

    const auto bad = eng::ServiceSettings::FromJson(nlohmann::json{{"webLink", {{"url", 42}}}}, "p.json");
    EXPECT_TRUE(bad.webLinkUrl.empty());
    EXPECT_TRUE(log.Contains("p.json: webLink.url is not a text"));
    const auto alone =
        eng::ServiceSettings::FromJson(nlohmann::json{{"webLink", {{"url", "https://a.example/"}}}}, "q.json");
    EXPECT_EQ(alone.webLinkUrl, "https://a.example/") << "read also without the services' settings";
}

// Counts the messages that reach it.
class Receiver : public eng::Component {
    ENG_COMPONENT(Receiver)

public:
    void Ping() { ++pings; }
    int pings = 0;
};

TEST_F(TitleScreenTest, SendMessage_ReachesEveryReceiverOnItsObjectAndAbove_AndAMissingOneIsLogged) {
    // Binds the text "Ping" to the method, as the sender knows its message only by name.
    eng::OperationRegistry::Register<Receiver>("Ping", &Receiver::Ping);
    // The chain is Top, Middle, Sender, Below. Middle has no receiver, so the message must pass a
    // gap to reach Top, and Sender has two, so stopping at the first one would show.
    eng::GameObject* top = eng::GameObject::Create("Top");
    eng::GameObject* middle = eng::GameObject::Create("Middle", top->transform());
    eng::GameObject* sender = eng::GameObject::Create("Sender", middle->transform());
    eng::GameObject* below = eng::GameObject::Create("Below", sender->transform());
    Receiver* atTop = top->AddComponent<Receiver>();
    Receiver* twiceA = sender->AddComponent<Receiver>();
    Receiver* twiceB = sender->AddComponent<Receiver>();
    Receiver* underneath = below->AddComponent<Receiver>();
    auto* send = sender->AddComponent<game::SendMessage>();
    send->message = "Ping";
    // Points at the object below on purpose: if the field were used, that receiver would count a
    // ping.
    send->receiver = below;

    eng::LogCapture log;
    send->Send();
    EXPECT_EQ(atTop->pings, 1);
    EXPECT_EQ(twiceA->pings, 1);
    EXPECT_EQ(twiceB->pings, 1);
    EXPECT_EQ(underneath->pings, 0) << "the receiver field plays no part";
    EXPECT_TRUE(log.Lines().empty());

    // The capture was still empty after the first send, so the one error line must come from this
    // one.
    send->message = "NobodyHasThis";
    send->Send();
    EXPECT_EQ(storage_test::ErrorLinesNaming(log, "NobodyHasThis"), 1);
}

TEST_F(TitleScreenTest, LevelSelect_CreatesItsButtonsAtStart_AndLogsTheFurthestLevel) {
    // The case without a save comes first, since progress saved for the other case would otherwise
    // already be there.
    const struct {
        bool saved;
        const char* line;
    } cases[] = {{false, "Loaded 1 levels"}, {true, "Loaded 7 levels"}};
    for (const auto& c : cases) {
        if (c.saved) Saved(7, R"({"CoinsInLevels":[]})");
        eng::GameObject* list = eng::GameObject::Create("Levels");
        auto* select = list->AddComponent<game::LevelSelect>();
        // The fields are filled after the component is added but before the first frame, because
        // the buttons are created at start.
        select->button = eng::Resources::Load<eng::TemplateAsset>("template:ui/LevelSelectButton");
        select->contentParent = eng::GameObject::Create("Content", list->transform())->transform();
        select->levelAmount = 3;
        eng::LogCapture log;
        Frames(1);
        EXPECT_EQ(select->currentLevel, c.saved ? 7 : 1);
        EXPECT_EQ(log.Count(c.line), 1) << ::testing::PrintToString(log.Texts());
        // The number of buttons follows levelAmount, not the furthest level: three buttons even
        // when level 7 was reached. It must hold before buttons[0] is read.
        ASSERT_EQ(select->buttons.size(), 3u);
        EXPECT_EQ(select->contentParent->childCount(), 3);
        EXPECT_EQ(select->buttons[0]->CurrentLevel(), 0) << "created, not initialised";
    }
}

} // namespace
