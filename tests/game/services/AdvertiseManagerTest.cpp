#include "game/services/AdvertiseManager.h"

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/services/LocalAdsService.h"
#include "game/services/AdNetworkManager.h"
#include "game/services/RemoteManager.h"
#include "tests/support/GameServicesFixture.h"

namespace {

using eng::ConfigOrigin;
using eng::ShowResult;
using game::AdNetworkManager;
using game::AdvertiseManager;
using game::RemoteManager;

class AdvertiseManagerTest : public testsupport::GameServicesTest {
protected:
    // As the game: the remote manager with the game root, the ad manager when the scene starts.
    AdvertiseManager& StartGameScene() {
        // The remote manager may already exist here: one test delivers settings first and expects
        // them to survive this call.
        RemoteManager::CreateInstance();
        AdvertiseManager::CreateInstance();
        return AdvertiseManager::instance();
    }
    size_t Interstitials() const {
        size_t n = 0;
        // Rewarded videos land in the same list, so only the interstitial placement is counted.
        for (const std::string& placement : ads->shows) n += placement == "video";
        return n;
    }
    void Play(AdvertiseManager& manager, float seconds) {
        // Steps of 0.5 are exact in a float, so 179.5 gives 359 updates and no rounding error
        // blurs the 180 second limit. Pass multiples of 0.5, as other values are rounded up to the
        // next step.
        for (float t = 0.0f; t < seconds; t += 0.5f) manager.Update(0.5f);
    }
};

TEST_F(AdvertiseManagerTest, WithoutRemoteSettings_EveryThirdDeathShowsAnInterstitial) {
    // Queued results make the fake finish each ad inside the show call, so no test step has to end
    // it.
    ads->results.assign(10, ShowResult::Finished);
    AdvertiseManager& manager = StartGameScene();
    EXPECT_EQ(manager.DeathMaxCount(), 3);
    EXPECT_EQ(manager.PlayMaxDuration(), 180);
    // The count restarts after each show: deaths 3 and 6 raise the total, and death 7 is only the
    // first of the next three.
    const size_t expected[] = {0, 0, 1, 1, 1, 2, 2};
    for (size_t death = 0; death < std::size(expected); ++death) {
        manager.WhenDeath();
        EXPECT_EQ(Interstitials(), expected[death]) << "after death " << death + 1;
    }
}

TEST_F(AdvertiseManagerTest, PlayTime_IsCheckedAtLevelChanges_AndAnInterstitialResetsBothCounts) {
    ads->results.assign(10, ShowResult::Finished);
    AdvertiseManager& manager = StartGameScene();
    manager.WhenDeath();
    manager.WhenDeath();
    Play(manager, 179.5f);
    manager.SwipeLevel();
    manager.Restart();
    EXPECT_EQ(Interstitials(), 0u) << "below 180 s";

    Play(manager, 20.5f); // 200 s in all; nothing shows until the level changes
    EXPECT_EQ(Interstitials(), 0u);
    manager.SwipeLevel();
    EXPECT_EQ(Interstitials(), 1u);
    manager.SwipeLevel();
    EXPECT_EQ(Interstitials(), 1u) << "the play time starts again";
    manager.WhenDeath();
    EXPECT_EQ(Interstitials(), 1u) << "the deaths start again too";

    Play(manager, 180.0f);
    manager.Restart();
    EXPECT_EQ(Interstitials(), 2u) << "exactly the threshold counts, and a restart checks too";
}

TEST_F(AdvertiseManagerTest, RemoteSettingsWithoutTheKeys_ShowAnInterstitialOnEveryOccasion) {
    ads->results.assign(10, ShowResult::Finished);
    AdvertiseManager& manager = StartGameScene();
    // A delivery without the keys sets both limits to 0 instead of keeping 3 and 180, and a limit
    // of 0 is met by any count or time.
    remote->Deliver(ConfigOrigin::Remote);
    EXPECT_EQ(manager.DeathMaxCount(), 0);
    EXPECT_EQ(manager.PlayMaxDuration(), 0);
    manager.WhenDeath();
    manager.SwipeLevel();
    manager.WhenDeath();
    manager.Restart();
    EXPECT_EQ(Interstitials(), 4u);
}

TEST_F(AdvertiseManagerTest, RemoteValues_ReachManagersCreatedBeforeAndAfter_EachDeliveryAgain) {
    RemoteManager::CreateInstance();
    remote->values = {{"DeathAmountThenShowAds", 5}, {"PlayedTimeThenShowAds", 60}};
    // Delivered while no ad manager exists, so the new one has to pick the values up on creation,
    // not from a later notification.
    remote->Deliver(ConfigOrigin::Cached);
    AdvertiseManager& manager = StartGameScene();
    EXPECT_EQ(manager.DeathMaxCount(), 5) << "settings that came before the manager";
    EXPECT_EQ(manager.PlayMaxDuration(), 60);

    AdvertiseManager::DestroyInstance();
    EXPECT_EQ(RemoteManager::instance().OnCompleteLoadCount(), 0);
    // Replaces the whole map, so the play time key is gone and its limit becomes 0 rather than
    // staying at 60.
    remote->values = {{"DeathAmountThenShowAds", 2}};
    remote->Deliver(ConfigOrigin::Remote);
    AdvertiseManager& again = StartGameScene();
    EXPECT_EQ(again.DeathMaxCount(), 2);
    EXPECT_EQ(again.PlayMaxDuration(), 0);
}

TEST_F(AdvertiseManagerTest, BeforeAnySettings_TheManagerWaitsForThem_AndLeavesOnDispose) {
    AdvertiseManager& manager = StartGameScene();
    EXPECT_EQ(RemoteManager::instance().OnCompleteLoadCount(), 1);
    remote->values = {{"DeathAmountThenShowAds", 4}, {"PlayedTimeThenShowAds", 90}};
    remote->Deliver(ConfigOrigin::Remote);
    EXPECT_EQ(manager.DeathMaxCount(), 4);
    remote->values = {{"DeathAmountThenShowAds", 6}};
    remote->Deliver(ConfigOrigin::Remote);
    EXPECT_EQ(manager.DeathMaxCount(), 6) << "still subscribed";
    EXPECT_EQ(manager.PlayMaxDuration(), 0);

    AdvertiseManager::DestroyInstance();
    // RemoteManager lives on after the ad manager, so a subscription left behind would call into a
    // destroyed object.
    EXPECT_EQ(RemoteManager::instance().OnCompleteLoadCount(), 0);
    // HasInstance is used because instance() would create the adapter again.
    EXPECT_FALSE(AdNetworkManager::HasInstance()) << "the adapter goes with it";
    EXPECT_EQ(ads->Listener(), nullptr);
}

TEST_F(AdvertiseManagerTest, RewardedFinish_ReachesTheHintCallbackOnce_AnInterstitialDoesNot) {
    AdvertiseManager& manager = StartGameScene();
    std::vector<ShowResult> heard;
    manager.ShowHint([&](ShowResult r) { heard.push_back(r); });
    EXPECT_EQ(ads->shows, std::vector<std::string>{"rewardedVideo"});
    ads->Finish(ShowResult::Finished);
    EXPECT_EQ(heard, std::vector<ShowResult>{ShowResult::Finished});

    // With the default limit of 3, the third death shows an interstitial while the hint callback
    // has already been served; its finish must not reach that callback again.
    for (int i = 0; i < 3; ++i) manager.WhenDeath();
    ASSERT_EQ(Interstitials(), 1u);
    ads->Finish(ShowResult::Finished);
    EXPECT_EQ(heard.size(), 1u);

    // Skipped and failed reach the callback as they are; the hint decides.
    manager.ShowHint([&](ShowResult r) { heard.push_back(r); });
    eng::LogCapture capture;
    ads->Finish(ShowResult::Failed);
    EXPECT_EQ(heard.back(), ShowResult::Failed);
    EXPECT_EQ(capture.Count("The ad did not finish due to an error."), 1);
}

TEST_F(AdvertiseManagerTest, ServiceThatFinishesInsideShow_StillReachesTheNewCallback) {
    AdvertiseManager& manager = StartGameScene();
    // Both ads finish before ShowHint returns, so the callback must be stored before the show
    // starts. Stored afterwards, the first result would be lost and the second would go to the
    // first callback.
    ads->results = {ShowResult::Finished, ShowResult::Skipped};
    std::vector<std::string> heard;
    manager.ShowHint([&](ShowResult r) { heard.push_back("first:" + std::string(eng::ShowResultName(r))); });
    manager.ShowHint([&](ShowResult r) { heard.push_back("second:" + std::string(eng::ShowResultName(r))); });
    EXPECT_EQ(heard, (std::vector<std::string>{"first:Finished", "second:Skipped"}));
}

TEST_F(AdvertiseManagerTest, LocalService_RewardsOnlyAVideoWatchedToTheEnd) {
    auto local = std::make_shared<eng::LocalAdsService>(
        std::map<std::string, eng::AdPlacement>{{"rewardedVideo", {15.0f, -1.0f}}, {"video", {5.0f, 2.0f}}});
    // Installed before the scene starts, because the adapter registers with the current service
    // when it is created.
    eng::Services::SetAds(local);
    AdvertiseManager& manager = StartGameScene();
    std::vector<ShowResult> heard;
    manager.ShowHint([&](ShowResult r) { heard.push_back(r); });
    for (int frame = 0; frame < 60 * 14; ++frame) eng::Services::Update(1.0f / 60.0f);
    EXPECT_TRUE(heard.empty());
    // 840 frames made 14 seconds; 61 more give 901 frames, about 15.02 seconds. The extra frame
    // keeps rounding of 1/60 from leaving the 15 second video just short.
    for (int frame = 0; frame < 61; ++frame) eng::Services::Update(1.0f / 60.0f);
    EXPECT_EQ(heard, std::vector<ShowResult>{ShowResult::Finished});

    for (int i = 0; i < 3; ++i) manager.WhenDeath();
    // Two seconds in, the interstitial can be skipped, and that result must not be added to what
    // the hint callback heard.
    eng::Services::Update(2.0f);
    EXPECT_TRUE(local->Skip());
    EXPECT_EQ(heard.size(), 1u);
}

} // namespace
