#include "game/level/HintButton.h"

#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/data/Template.h"
#include "engine/input/Input.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/EventManager.h"
#include "game/services/AdvertiseManager.h"
#include "game/services/RemoteManager.h"
#include "tests/game/objects/GameAssets.h"
#include "tests/support/GameServicesFixture.h"

namespace {

using eng::ShowResult;
using game::EventDefineEnum;
using game::EventManager;
using game::HintButton;

// Stands where the level manager stands: counts the hint requests.
class HintListener : public eng::Component {
    ENG_COMPONENT(HintListener)

public:
    void Listen() {
        EventManager::instance().AddEventListener(EventDefineEnum::ShowHintPlayerMove, this, &HintListener::OnMove);
    }
    void OnMove() { ++requests; }
    int requests = 0;
};

class HintButtonTest : public testsupport::GameServicesTest {
protected:
    void SetUp() override {
        GameServicesTest::SetUp();
        testsupport::UseGameAssets();
        auto platform = std::make_unique<eng::HeadlessPlatform>();
        // Taken before the move: afterwards the engine holds the platform, and the pointer is good
        // only until TearDown resets the engine.
        headless = platform.get();
        engine = std::make_unique<eng::Engine>(std::move(platform));
        game::RemoteManager::CreateInstance();
        game::AdvertiseManager::CreateInstance();
        listener = eng::GameObject::Create("LevelManager")->AddComponent<HintListener>();
        listener->Listen();

        eng::GameObject* hud = eng::GameObject::Create("HUD");
        hud->AddComponent<eng::RectTransform>();
        hud->AddComponent<eng::Canvas>();
        // Opened just before the template is built, so earlier log lines do not count against it.
        eng::LogCapture capture;
        eng::GameObject* go = eng::Instantiate("ui/HintButton", hud->transform());
        ASSERT_TRUE(go);
        button = go->GetComponent<HintButton>();
        // A failed ASSERT in SetUp keeps the test body from running, so the tests use these
        // pointers without checking them.
        ASSERT_TRUE(button && button->_button && button->_hintButton && Slide());
        EXPECT_TRUE(testsupport::Problems(capture).empty()) << testsupport::Problems(capture).front();
    }
    void TearDown() override {
        // The engine and its objects go while the event manager still exists. Dropping that
        // manager next keeps this test's listener out of the following test.
        engine.reset();
        EventManager::DestroyInstance();
        GameServicesTest::TearDown();
    }

    eng::RectTransform* Slide() const { return button->GetComponent<eng::RectTransform>(); }
    bool Shown() const { return button->_hintButton->activeInHierarchy(); }
    void Show() { EventManager::instance().TriggerEvent(EventDefineEnum::ShowHintButton, true); }
    glm::vec2 ButtonCentre() const {
        return button->_button->GetComponent<eng::RectTransform>()->ScreenRect().center();
    }

    eng::HeadlessPlatform* headless = nullptr;
    std::unique_ptr<eng::Engine> engine;
    HintListener* listener = nullptr;
    HintButton* button = nullptr;
};

TEST_F(HintButtonTest, HiddenAtCreation_ShownByTheEvent_SlidingInFromTheRight) {
    EXPECT_FALSE(Shown());
    Show();
    EXPECT_TRUE(Shown());
    // Before the video, the offer says what it buys.
    const eng::Transform* offer = button->_hintButton->transform()->Find("Offer");
    ASSERT_TRUE(offer && offer->gameObject()->activeInHierarchy());
    EXPECT_EQ(offer->gameObject()->GetComponent<eng::Text>()->GetText(),
              "Watch a video to see the way through this room");
    EXPECT_EQ(Slide()->anchoredPosition, glm::vec2(100.0f, 0.0f));

    engine->RunFrames(15); // half way: the default ease (quad out) has covered three quarters
    EXPECT_NEAR(Slide()->anchoredPosition.x, 25.0f, 3.0f);
    EXPECT_EQ(Slide()->anchoredPosition.y, 0.0f);
    engine->RunFrames(16);
    EXPECT_EQ(Slide()->anchoredPosition, glm::vec2(0.0f, 0.0f));
    EXPECT_FALSE(button->IsSliding());

    // Shown again while on screen: it slides in again.
    Show();
    EXPECT_EQ(Slide()->anchoredPosition, glm::vec2(100.0f, 0.0f));
    EventManager::instance().TriggerEvent(EventDefineEnum::ShowHintButton, false);
    EXPECT_FALSE(Shown());
    EXPECT_FALSE(button->IsSliding()) << "hiding stops the slide";
}

TEST_F(HintButtonTest, Click_OnlyAVideoWatchedToTheEndRequestsTheHint) {
    struct Case {
        ShowResult result;
        int requests;
        bool stillShown;
    };
    const Case cases[] = {
        {ShowResult::Skipped, 0, true},
        {ShowResult::Failed, 0, true},
        {ShowResult::Finished, 1, false},
    };
    // Each round shows the button again and clears both records, so the order of the cases does
    // not matter.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(eng::ShowResultName(c.result)));
        listener->requests = 0;
        ads->shows.clear();
        Show();
        // Queued before the click because the checks follow without a frame: the video has to end
        // inside Click.
        ads->results.push_back(c.result);
        button->_button->Click();
        EXPECT_EQ(ads->shows, std::vector<std::string>{"rewardedVideo"});
        EXPECT_EQ(listener->requests, c.requests);
        EXPECT_EQ(Shown(), c.stillShown);
    }
}

TEST_F(HintButtonTest, AVideoEndingAfterTheButtonIsGone_RequestsNothing) {
    Show();
    // With no result queued the video stays open, which leaves time to destroy the button under
    // it.
    button->_button->Click();
    ASSERT_EQ(ads->open.size(), 1u);
    eng::Destroy(button->gameObject());
    // Lets the destruction take effect before the video reports its end.
    engine->RunFrames(1);
    ads->Finish(ShowResult::Finished);
    EXPECT_EQ(listener->requests, 0);
}

TEST_F(HintButtonTest, APressOnTheShownButton_IsTheButtonsAndNotASwipe) {
    Show();
    // The slide has to be over first, or the centre read below would not be where the button
    // rests.
    engine->RunFrames(31);
    const glm::vec2 at = ButtonCentre();
    headless->PointerDown(at);
    headless->PointerUp(at, 1);
    // After the first frame the game's input must show no press, and by the second the click must
    // have reached the ad service.
    engine->RunFrames(1);
    EXPECT_FALSE(eng::Input::GetMouseButtonDown(0)) << "the game's input never sees the press";
    engine->RunFrames(1);
    EXPECT_EQ(ads->shows, std::vector<std::string>{"rewardedVideo"});

    // Hidden, the same spot is the game's.
    EventManager::instance().TriggerEvent(EventDefineEnum::ShowHintButton, false);
    headless->PointerDown(at);
    engine->RunFrames(1);
    EXPECT_TRUE(eng::Input::GetMouseButtonDown(0));
}

} // namespace
