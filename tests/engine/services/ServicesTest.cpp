#include "engine/services/Services.h"

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/data/Resources.h"
#include "engine/services/FileRemoteConfig.h"
#include "engine/services/LocalAdsService.h"
#include "engine/services/SqliteAnalyticsStore.h"
#include "tests/engine/storage/StorageTestFolder.h"

namespace {

using eng::ServiceSettings;
using eng::Services;
using nlohmann::json;
using namespace storage_test;

class ServicesTest : public StorageTest {
protected:
    void TearDown() override {
        Services::Reset();
        eng::Resources::SetRoot("assets");
        // The override hides the base version, so the storage clean-up has to be called by hand.
        StorageTest::TearDown();
    }
};

TEST_F(ServicesTest, ProjectFile_GivesTheIdentifiersAndTheLocalPlacements) {
    eng::LogCapture capture;
    // Reads the project's real file, so a shipped setting that loses its form fails here. The
    // identifiers are checked only by length and by being different, which keeps their values out
    // of the test.
    const ServiceSettings settings = ServiceSettings::FromFile(fs::path(TD_ASSET_DIR) / "project.json");
    EXPECT_EQ(settings.adsGameId.size(), 7u);
    EXPECT_EQ(settings.adsIPhoneGameId.size(), 7u);
    EXPECT_NE(settings.adsGameId, settings.adsIPhoneGameId);
    EXPECT_EQ(settings.analyticsApiKey.size(), 20u);
    ASSERT_TRUE(settings.adPlacements.contains("video"));
    ASSERT_TRUE(settings.adPlacements.contains("rewardedVideo"));
    // The sign carries the meaning: zero or more is a delay, below zero means no skipping.
    EXPECT_GE(settings.adPlacements.at("video").skippableAfter, 0.0f) << "interstitials can be skipped";
    EXPECT_LT(settings.adPlacements.at("rewardedVideo").skippableAfter, 0.0f) << "rewarded ones cannot";
    EXPECT_EQ(settings.remoteConfigDefaults.value("DeathAmountThenShowAds", 0), 3);
    EXPECT_EQ(settings.remoteConfigDefaults.value("PlayedTimeThenShowAds", 0), 180);
    EXPECT_TRUE(capture.Lines().empty());
}

TEST_F(ServicesTest, BadSettings_AreLoggedByPath_WithoutTheirValues) {
    const json project = {
        {"services",
         {{"ads", {{"gameId", 9876543}, {"placements", {{"video", {{"seconds", "long"}}}, {"ok", json::object()}}}}},
          {"remoteConfig", "nope"},
          {"analytics", {{"apiKey", {{"SECRETSECRET", 1}}}}}}}};
    eng::LogCapture capture;
    const ServiceSettings settings = ServiceSettings::FromJson(project, "p.json");
    EXPECT_TRUE(capture.Contains("p.json: services.ads.gameId is not a text"));
    EXPECT_TRUE(capture.Contains("services.ads.placements.video"));
    EXPECT_TRUE(capture.Contains("services.remoteConfig"));
    EXPECT_TRUE(capture.Contains("services.analytics.apiKey"));
    EXPECT_FALSE(capture.Contains("9876543"));
    EXPECT_FALSE(capture.Contains("SECRETSECRET"));
    EXPECT_TRUE(settings.adsGameId.empty());
    EXPECT_EQ(settings.adPlacements.size(), 1u) << "the good placement is kept";
}

TEST_F(ServicesTest, Defaults_AreTheStandIns_MadeFromTheProjectFile) {
    // Both files and the root must be in place before the first request to Services, since the
    // defaults are made from the project file found there. "Death" is 3 as a default and 8 in the
    // remote file, so the number read tells which source answered.
    WriteBytes(folder / "project.json", R"({"services": {
        "ads": {"placements": {"video": {"seconds": 1}}},
        "remoteConfig": {"file": "remote.json", "defaults": {"Death": 3}}}})");
    WriteBytes(folder / "remote.json", R"({"Death": 8})");
    eng::Resources::SetRoot(folder);

    auto ads = std::dynamic_pointer_cast<eng::LocalAdsService>(Services::Ads());
    ASSERT_TRUE(ads);
    EXPECT_TRUE(std::dynamic_pointer_cast<eng::SqliteAnalyticsStore>(Services::Analytics()));
    auto remote = Services::RemoteConfig();
    ASSERT_TRUE(std::dynamic_pointer_cast<eng::FileRemoteConfig>(remote));
    EXPECT_EQ(remote->GetInt("Death"), 3) << "no fetch before the first update";

    // The frame loop's tick lands the fetch and counts down the advertisement.
    ads->Initialize("1", false);
    ads->Show("video");
    // The show was started on the pointer and is ticked through Services, which works only if both
    // mean the same instance. Two ticks of 0.5 add up to exactly the 1 s length, with no rounding.
    Services::Update(0.5f);
    EXPECT_EQ(remote->GetInt("Death"), 8);
    EXPECT_TRUE(ads->IsShowing());
    Services::Update(0.5f);
    EXPECT_FALSE(ads->IsShowing());

    auto mine = std::make_shared<eng::LocalAdsService>(std::map<std::string, eng::AdPlacement>{});
    Services::SetAds(mine);
    EXPECT_EQ(Services::Ads(), mine);
    // Null removes the replacement, and the next request gives a default service again.
    Services::SetAds(nullptr);
    EXPECT_NE(Services::Ads(), mine) << "back to a stand-in";
}

} // namespace
