/*
 * Drives the ad adapter against a fake ads service and checks what it passes on, stores and logs.
 * Creating the singleton initialises the service and registers the listener; after that the tests
 * raise notifications by hand. A result travels from the service through the adapter to the stored
 * callback, if there is one.
 */
#include "game/services/AdNetworkManager.h"

#include <optional>
#include <string>

#include "engine/core/Log.h"
#include "engine/services/RuntimePlatform.h"
#include "tests/support/GameServicesFixture.h"

namespace {

using eng::ShowResult;
using game::AdNetworkManager;

using AdNetworkManagerTest = testsupport::GameServicesTest;

TEST_F(AdNetworkManagerTest, Init_ListensAndInitialisesWithThePlatformsIdentifier_InProductionMode) {
    struct Case {
        std::optional<std::string> platform;
        const char* gameId;
    };
    const Case cases[] = {{"Android", kGameId}, {"LinuxPlayer", kGameId}, {"IPhonePlayer", kIPhoneGameId}};
    for (const Case& c : cases) {
        SCOPED_TRACE(*c.platform);
        // Has to be set before instance() below, because creating the manager picks the identifier
        // and hands it to the service.
        eng::RuntimePlatform::SetOverride(c.platform);
        ads->inits.clear();
        eng::LogCapture capture;
        AdNetworkManager& manager = AdNetworkManager::instance();
        ASSERT_EQ(ads->inits.size(), 1u);
        EXPECT_EQ(ads->inits[0].gameId, c.gameId);
        EXPECT_FALSE(ads->inits[0].testMode);
        EXPECT_EQ(manager.gameId(), c.gameId);
        EXPECT_EQ(ads->Listener(), &manager);
        EXPECT_FALSE(capture.Contains(kGameId));
        EXPECT_FALSE(capture.Contains(kIPhoneGameId));
        // Lets the next pass create a fresh manager for its own platform; the listener must be
        // unregistered along with it.
        AdNetworkManager::DestroyInstance();
        EXPECT_EQ(ads->Listener(), nullptr);
    }
}

TEST_F(AdNetworkManagerTest, Notifications_ReadyIsAnErrorLine_FailedIsLogged_OthersSilent) {
    AdNetworkManager::CreateInstance();
    // Capture starts after creation, so the single line expected below comes from Ready, while
    // Error and the show call add nothing.
    eng::LogCapture capture;
    ads->Ready("video");
    ads->Error("network down");
    AdNetworkManager::instance().ShowRewardedAd("video");
    ASSERT_EQ(capture.Lines().size(), 1u);
    EXPECT_EQ(capture.Lines()[0].level, eng::LogLevel::Error);
    EXPECT_EQ(capture.Lines()[0].text, "OnAdsReady");
    ads->Finish(ShowResult::Skipped);
    EXPECT_EQ(capture.Lines().size(), 1u);
    AdNetworkManager::instance().ShowRewardedAd("video");
    ads->Finish(ShowResult::Failed);
    EXPECT_EQ(capture.Lines().back().text, "The ad did not finish due to an error.");
    EXPECT_EQ(capture.Lines().back().level, eng::LogLevel::Info);
}

TEST_F(AdNetworkManagerTest, ShowWithoutCallback_KeepsTheStoredOne) {
    AdNetworkManager& manager = AdNetworkManager::instance();
    int calls = 0;
    manager.ShowRewardedAd(AdNetworkManager::RewardedPlacementId, [&](ShowResult) { ++calls; });
    ads->Finish(ShowResult::Finished);
    // No callback is passed, so the second finish goes to the lambda from the first call and the
    // count reaches 2.
    manager.ShowRewardedAd(AdNetworkManager::RewardedPlacementId);
    ads->Finish(ShowResult::Finished);
    EXPECT_EQ(calls, 2);
}

} // namespace
