#include "engine/services/LocalAdsService.h"

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Object.h"

namespace {

using eng::AdPlacement;
using eng::LocalAdsService;
using eng::ShowResult;

// Writes what it is told as "ready:video", "start:video", "finish:video:Skipped", "error".
class Listener : public eng::Object, public eng::AdsListener {
public:
    void OnAdsReady(const std::string& id) override { heard.push_back("ready:" + id); }
    void OnAdsDidError(const std::string&) override { heard.push_back("error"); }
    void OnAdsDidStart(const std::string& id) override { heard.push_back("start:" + id); }
    void OnAdsDidFinish(const std::string& id, ShowResult result) override {
        heard.push_back("finish:" + id + ":" + std::string(eng::ShowResultName(result)));
        // Runs after the entry is recorded, so whatever the hook sets off is listed behind its
        // finish.
        if (onFinish) onFinish();
    }
    std::vector<std::string> heard;
    std::function<void()> onFinish;
};

class LocalAdsServiceTest : public ::testing::Test {
protected:
    // Each placement is {length, skip delay} in seconds, and a negative delay means it cannot be
    // skipped. So "video" lasts 5 s and can be skipped from 2 s on, while "instant" is over as
    // soon as it starts.
    LocalAdsService ads{{{"video", {5.0f, 2.0f}}, {"rewardedVideo", {15.0f, -1.0f}}, {"instant", {0.0f, -1.0f}}}};
    Listener listener;

    void SetUp() override { ads.SetListener(&listener); }
    void Run(float seconds, float step = 0.1f) {
        // The small slack keeps summed float error from adding a tick: Run(0.3f) makes three
        // updates of 0.1, not four.
        for (float t = 0.0f; t < seconds - 1e-4f; t += step) ads.Update(step);
    }
};

TEST_F(LocalAdsServiceTest, Initialize_TellsEveryPlacementReadyOnce_AndKeepsTheIdentifierOutOfTheLog) {
    eng::LogCapture capture;
    ads.Initialize("7654321", true);
    ads.Initialize("7654321", false);
    // The placements come in name order, not in the order the fixture lists them.
    EXPECT_EQ(listener.heard, (std::vector<std::string>{"ready:instant", "ready:rewardedVideo", "ready:video"}));
    EXPECT_TRUE(ads.TestMode()) << "the first initialisation counts";
    EXPECT_FALSE(capture.Contains("7654321"));
}

TEST_F(LocalAdsServiceTest, RewardedVideo_FinishesOnlyAfterItsWholeLength_AndCannotBeSkipped) {
    ads.Initialize("1", false);
    listener.heard.clear();
    ads.Show("rewardedVideo");
    EXPECT_EQ(listener.heard, (std::vector<std::string>{"start:rewardedVideo"}));
    Run(14.8f);
    EXPECT_TRUE(ads.IsShowing());
    EXPECT_NEAR(ads.SecondsLeft(), 0.2f, 0.01f);
    EXPECT_FALSE(ads.CanSkip());
    EXPECT_FALSE(ads.Skip());
    Run(0.3f);
    Run(5.0f);
    EXPECT_EQ(listener.heard, (std::vector<std::string>{"start:rewardedVideo", "finish:rewardedVideo:Finished"}));
    EXPECT_FALSE(ads.IsShowing());
}

TEST_F(LocalAdsServiceTest, Interstitial_CanBeSkippedAfterItsDelay_ReportingSkipped) {
    ads.Initialize("1", false);
    listener.heard.clear();
    ads.Show("video");
    Run(1.5f);
    EXPECT_FALSE(ads.Skip()) << "not before 2 s";
    // 1.5 + 0.6 = 2.1 s, just over the 2 s delay.
    Run(0.6f);
    EXPECT_TRUE(ads.CanSkip());
    EXPECT_TRUE(ads.Skip());
    // Passes the 5 s at which the video would have ended by itself; no Finished may follow the
    // Skipped.
    Run(10.0f);
    EXPECT_EQ(listener.heard, (std::vector<std::string>{"start:video", "finish:video:Skipped"}));
}

TEST_F(LocalAdsServiceTest, ZeroLengthPlacement_FinishesInsideShow) {
    ads.Initialize("1", false);
    listener.heard.clear();
    // No Update follows, so callers must expect the finish before Show returns.
    ads.Show("instant");
    EXPECT_EQ(listener.heard, (std::vector<std::string>{"start:instant", "finish:instant:Finished"}));
}

TEST_F(LocalAdsServiceTest, ShowThatCannotStart_ReportsAnErrorAndFailed) {
    struct Case {
        const char* what;
        bool initialise;
        const char* alreadyShowing;
        const char* placement;
    };
    const Case cases[] = {
        {"not initialised", false, nullptr, "video"},
        {"unknown placement", true, nullptr, "banner"},
        {"another is showing", true, "rewardedVideo", "video"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new service for each case, because the first one needs a service that was never
        // initialised.
        LocalAdsService service{{{"video", {5.0f, 2.0f}}, {"rewardedVideo", {15.0f, -1.0f}}}};
        Listener heard;
        service.SetListener(&heard);
        if (c.initialise) service.Initialize("1", false);
        if (c.alreadyShowing) service.Show(c.alreadyShowing);
        // Drops the ready entries and the start of the first show, leaving only what the refused
        // one reports.
        heard.heard.clear();
        service.Show(c.placement);
        // A refused show has no start but still gets a finish, so game code waiting for the finish
        // is not left hanging.
        EXPECT_EQ(heard.heard, (std::vector<std::string>{"error", std::string("finish:") + c.placement + ":Failed"}));
        if (c.alreadyShowing) {
            EXPECT_EQ(service.Showing(), c.alreadyShowing) << "the first show goes on";
        }
    }
}

TEST_F(LocalAdsServiceTest, ListenerMayShowTheNextOneFromTheFinish) {
    ads.Initialize("1", false);
    listener.heard.clear();
    listener.onFinish = [this] {
        listener.onFinish = nullptr;
        ads.Show("video");
    };
    // "instant" ends inside this call, so the hook starts "video" while the outer Show is still
    // running. The service must already count as idle when it reports the finish, or the inner
    // show would be refused as "another is showing".
    ads.Show("instant");
    EXPECT_EQ(ads.Showing(), "video");
    EXPECT_EQ(listener.heard.back(), "start:video");
}

TEST_F(LocalAdsServiceTest, Listener_ClearedOnlyByItself_ForgottenOnceDestroyed) {
    ads.Initialize("1", false);
    Listener other;
    ads.ClearListener(&other);
    EXPECT_EQ(ads.Listener(), &listener);
    {
        Listener shortLived;
        ads.SetListener(&shortLived);
    }
    EXPECT_EQ(ads.Listener(), nullptr);
    ads.Show("instant"); // nobody to tell, nothing breaks

    struct NotAnObject : eng::AdsListener {
        void OnAdsReady(const std::string&) override {}
        void OnAdsDidError(const std::string&) override {}
        void OnAdsDidStart(const std::string&) override {}
        void OnAdsDidFinish(const std::string&, ShowResult) override {}
    } plain;
    eng::LogCapture capture;
    ads.SetListener(&plain);
    EXPECT_TRUE(capture.Contains("not an engine object"));
}

} // namespace
