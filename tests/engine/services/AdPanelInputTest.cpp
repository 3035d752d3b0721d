#include "engine/services/AdPanelInput.h"

#include <memory>

#include <gtest/gtest.h>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/services/LocalAdsService.h"
#include "engine/services/Services.h"
#include "tests/support/EngineFixture.h"

namespace {

// What the game would see of this frame's input.
class InputWitness : public eng::Component {
    ENG_COMPONENT(InputWitness)
public:
    void Update(float) override {
        // A key-down reading lasts a single frame, so the flags stay set once raised and a test
        // can look at them several frames later.
        sawKey = sawKey || eng::Input::GetKeyDown(eng::KeyCode::UpArrow);
        sawPress = sawPress || eng::Input::GetMouseButtonDown(0);
    }
    bool sawKey = false;
    bool sawPress = false;
};

class AdPanelInputTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        ads = std::make_shared<eng::LocalAdsService>(
            std::map<std::string, eng::AdPlacement>{{"video", {5.0f, 2.0f}}, {"rewardedVideo", {15.0f, -1.0f}}});
        ads->Initialize("test", true);
        eng::Services::SetAds(ads);
        witness = eng::GameObject::Create("Game")->AddComponent<InputWitness>();
        Frames(1);
    }
    void TearDown() override { eng::Services::Reset(); }
    void Tick(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            eng::Services::Update(eng::Engine::kFixedStep);
            Frames(1);
        }
    }

    std::shared_ptr<eng::LocalAdsService> ads;
    InputWitness* witness = nullptr;
};

TEST_F(AdPanelInputTest, AShowingAdvertisementTakesEveryPress_AndAPressSkipsItOnceItMay) {
    ads->Show("video");
    headless->PressKey(eng::KeyCode::UpArrow);
    headless->PointerDown({100, 100});
    headless->PointerUp({100, 100}, 1);
    Frames(2);
    EXPECT_FALSE(witness->sawKey);
    EXPECT_FALSE(witness->sawPress);
    EXPECT_TRUE(ads->IsShowing()) << "too early to skip";

    // The press at the start came too early, and after 2.1 seconds a new one closes the same
    // advertisement.
    Tick(2.1f);
    headless->PressKey(eng::KeyCode::Return);
    Frames(1);
    EXPECT_FALSE(ads->IsShowing());

    // Once it is gone, the game has its input back.
    headless->PressKey(eng::KeyCode::UpArrow);
    Frames(1);
    EXPECT_TRUE(witness->sawKey);
}

TEST_F(AdPanelInputTest, ARewardedVideoCannotBeSkipped) {
    ads->Show("rewardedVideo");
    // Long past the point at which the other placement could be skipped, this one must still
    // ignore the key.
    Tick(10.0f);
    headless->PressKey(eng::KeyCode::Escape);
    Frames(1);
    EXPECT_TRUE(ads->IsShowing());
}

} // namespace
