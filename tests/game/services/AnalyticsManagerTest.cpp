#include "game/services/AnalyticsManager.h"

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/services/RuntimePlatform.h"
#include "engine/services/SqliteAnalyticsStore.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/level/GameDataManager.h"
#include "game/services/AnalyticsSaveData.h"
#include "game/services/AnalyticsServiceManager.h"
#include "game/services/MessagingListener.h"
#include "tests/support/GameServicesFixture.h"

namespace {

using eng::EventParameters;
using game::AnalyticsManager;
using game::AnalyticsSaveData;
using game::GameDataManager;
using nlohmann::json;

class AnalyticsManagerTest : public testsupport::GameServicesTest {
protected:
    void SetUp() override {
        GameServicesTest::SetUp();
        // Pins the reported platform, so the expected value is Android on whatever machine runs
        // the tests.
        eng::RuntimePlatform::SetOverride("Android");
    }
    // One run of the program: the session starts, plays, and the process ends.
    void Session(const std::function<void()>& play = [] {}) {
        // Cleared at the start and not at the end, so that this run's events are still there for
        // the test to read, counted from index 0.
        analytics->events.clear();
        AnalyticsManager::CreateInstance();
        play();
        // Comes after play, so the counters set in it are on disk once Session returns; the tests
        // read prefs.json straight afterwards.
        NewProcess();
    }
    // Parses twice, because the counter list is itself JSON text stored as one string value inside
    // the preferences. A missing key makes at() throw, so a run that saved nothing fails the test.
    json SavedCounters() const {
        const json prefs = json::parse(storage_test::ReadBytes(folder / "prefs.json"));
        return json::parse(prefs.at("AnalyticsSaveData").get<std::string>());
    }
};

TEST_F(AnalyticsManagerTest, Sessions_ReportThePreviousSessionsCounters_FromTheSecondOn) {
    Session([] {
        GameDataManager& data = GameDataManager::instance();
        for (int load = 1; load <= 3; ++load) { // start, a death's respawn, a restart
            data.SetPlayedLevelCounts(data.PlayedLevelCounts() + 1);
            data.PassLevel(1);
            if (load == 1) data.SetDeathCounts(data.DeathCounts() + 1);
        }
    });
    ASSERT_EQ(analytics->events.size(), 1u) << "first run: only the platform";
    EXPECT_EQ(analytics->events[0].name, "Platform");
    EXPECT_EQ(analytics->events[0].parameters, (EventParameters{{"Platform", "Android"}}));
    EXPECT_EQ(json::parse(storage_test::ReadBytes(folder / "prefs.json"))["SessionCountKey"], 1);

    Session();
    ASSERT_EQ(analytics->Names(), (std::vector<std::string>{"SessionData", "Platform"}));
    EXPECT_EQ(analytics->events[0].parameters, (EventParameters{{"LevelCounts", "3"},
                                                                {"LevelsCompleted", "3"},
                                                                {"TotalDeaths", "1"},
                                                                {"IsFirstSession", "true"},
                                                                {"Platform", "Android"}}));

    // The second run changed no counter, so the same list is reported again.
    Session();
    ASSERT_EQ(analytics->Names(), (std::vector<std::string>{"SessionData", "Platform"}));
    EXPECT_EQ(analytics->events[0].parameters.at("IsFirstSession"), " false");
    EXPECT_EQ(analytics->events[0].parameters.at("LevelCounts"), "3");
    EXPECT_EQ(eng::PlayerPrefs::GetInt("SessionCountKey"), 3);
}

TEST_F(AnalyticsManagerTest, ACounterChangedThreeTimes_IsSavedOnceWithItsLastValue_NewSessionReplacesTheList) {
    Session([] {
        GameDataManager& data = GameDataManager::instance();
        for (int i = 1; i <= 3; ++i) data.SetOpenMenuCounts(i);
        data.SetDeathCounts(1);
    });
    // Arrays compare in order, so Menu must stand before TotalDeaths, as the two were first set.
    // The writes 1, 2 and 3 leave one Menu entry holding 3, not three entries.
    EXPECT_EQ(SavedCounters(), json::parse(R"({"AnalyticsParameterList":[
        {"Parameter":"Menu","ParameterValue":"3"},{"Parameter":"TotalDeaths","ParameterValue":"1"}]})"));

    // This run touches only the deaths, and the Menu entry of the first run is dropped, not merged
    // in. A run that changes nothing keeps the old list instead, as the third session of the test
    // above shows.
    Session([] { GameDataManager::instance().SetDeathCounts(1); });
    EXPECT_EQ(SavedCounters(), json::parse(R"({"AnalyticsParameterList":[
        {"Parameter":"TotalDeaths","ParameterValue":"1"}]})"));
}

TEST_F(AnalyticsManagerTest, UnreadableSavedCounters_ReportNoSessionData_OneLogLine) {
    // Three ways to be unreadable: text that is no JSON, JSON that is no object, and the right key
    // holding a number where a list belongs.
    const char* texts[] = {"{broken", "[]", R"({"AnalyticsParameterList": 3})"};
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        // A count of 4 makes this a later session, so a missing SessionData event is due to the
        // text and not to a first run.
        eng::PlayerPrefs::SetInt("SessionCountKey", 4);
        eng::PlayerPrefs::SetString("AnalyticsSaveData", text);
        eng::PlayerPrefs::Save();
        // Starts after the preferences are written, so only lines from the session itself are
        // counted.
        eng::LogCapture capture;
        Session();
        EXPECT_EQ(analytics->Names(), std::vector<std::string>{"Platform"});
        EXPECT_EQ(capture.Count("AnalyticsSaveData"), 1);
    }
    // Entries that are no counters are skipped; the good ones are reported.
    eng::PlayerPrefs::SetString("AnalyticsSaveData", R"({"AnalyticsParameterList":[
        {"Parameter":"Menu","ParameterValue":"2"},{"Parameter":5},"x"]})");
    eng::PlayerPrefs::Save();
    Session();
    ASSERT_EQ(analytics->Names(), (std::vector<std::string>{"SessionData", "Platform"}));
    EXPECT_EQ(analytics->events[0].parameters.at("Menu"), "2");
}

TEST_F(AnalyticsManagerTest, SessionCount_SaturatesAtItsLargestValue) {
    // One below the limit: the first session reaches it by an ordinary step, and the second would
    // go past it.
    eng::PlayerPrefs::SetInt("SessionCountKey", INT32_MAX - 1);
    eng::PlayerPrefs::Save();
    Session();
    EXPECT_EQ(eng::PlayerPrefs::GetInt("SessionCountKey"), INT32_MAX);
    Session();
    EXPECT_EQ(eng::PlayerPrefs::GetInt("SessionCountKey"), INT32_MAX) << "not wrapped to a negative count";
}

TEST_F(AnalyticsManagerTest, SessionCount_BelowZero_CountsFromZero_AndIsStoredMended) {
    eng::PlayerPrefs::SetInt("SessionCountKey", -7);
    eng::PlayerPrefs::Save();
    eng::LogCapture capture;
    Session();
    EXPECT_EQ(capture.Count("key \"SessionCountKey\" holds -7"), 1);
    eng::PlayerPrefs::Reload();
    EXPECT_EQ(eng::PlayerPrefs::GetInt("SessionCountKey"), 1) << "this is the first session the game knows of";
}

TEST_F(AnalyticsManagerTest, LogEvent_PairsNamesAndValues_AddsThePlatform) {
    AnalyticsManager& manager = AnalyticsManager::instance();
    analytics->events.clear();
    const std::string coins = std::to_string(GameDataManager::instance().GetCoinByLevel(0, 8));
    manager.LogEvent(" LevelData", {"Coins", coins, "DeathInLevel", "2", "Swipes", "14"});
    manager.LogEvent(" LevelProgression", {"LevelsCompleted", "Level_08", "Platform", "mine"});
    eng::LogCapture capture;
    manager.LogEvent("Odd", {"Coins", "1", "Dangling"});

    ASSERT_EQ(analytics->events.size(), 3u);
    EXPECT_EQ(analytics->events[0].parameters,
              (EventParameters{{"Coins", "-1"}, {"DeathInLevel", "2"}, {"Swipes", "14"}, {"Platform", "Android"}}));
    EXPECT_EQ(analytics->events[1].parameters.at("Platform"), "Android") << "the platform is always the engine's";
    EXPECT_EQ(analytics->events[2].parameters, (EventParameters{{"Coins", "1"}, {"Platform", "Android"}}));
    EXPECT_EQ(capture.Count("\"Dangling\" has no value"), 1);
    for (const auto& event : analytics->events) EXPECT_TRUE(event.withParameters);
}

TEST_F(AnalyticsManagerTest, ServiceManager_InitialisesWithTheKeyAndOptions_WithoutLoggingTheKey) {
    // Must exist before instance(), because the first access initialises the service and writes
    // the version lines. It also lets the last check cover everything logged from then on.
    eng::LogCapture capture;
    game::AnalyticsServiceManager& service = game::AnalyticsServiceManager::instance();
    ASSERT_EQ(analytics->apiKeys, std::vector<std::string>{kApiKey});
    EXPECT_TRUE(analytics->lastOptions.crashReporting);
    EXPECT_TRUE(analytics->lastOptions.logging);
    EXPECT_EQ(analytics->lastOptions.logLevel, eng::AnalyticsLogLevel::Verbose);
    EXPECT_TRUE(analytics->lastOptions.messaging);
    EXPECT_TRUE(std::dynamic_pointer_cast<game::MessagingListener>(analytics->messagingListener));
    // The list is exact, so initialising writes these two lines and no others.
    EXPECT_EQ(capture.Texts(), (std::vector<std::string>{"AgentVersion: 7", "ReleaseVersion: scripted 7.1"}));

    // The recording service answers each event with this status. The map form must keep it for
    // Status() without writing a line, so the count stays at 2.
    analytics->status = eng::AnalyticsEventStatus::EventCountExceeded;
    service.LogEvent("Map", {{"a", "b"}});
    EXPECT_EQ(service.Status(), eng::AnalyticsEventStatus::EventCountExceeded);
    EXPECT_EQ(capture.Texts().size(), 2u) << "the map form logs nothing";
    // No earlier line contained this status, so finding it afterwards shows that the form without
    // parameters logs the answer it gets.
    analytics->status = eng::AnalyticsEventStatus::Recorded;
    service.LogEvent("Bare");
    EXPECT_TRUE(capture.Contains("Recorded"));
    EXPECT_FALSE(capture.Contains(kApiKey));
}

TEST_F(AnalyticsManagerTest, MessagingListener_NotesMessagesByTitle_NeverTheToken) {
    game::MessagingListener listener;
    eng::LogCapture capture;
    EXPECT_FALSE(listener.OnNotificationReceived({"Sale", "body", {}}));
    EXPECT_FALSE(listener.OnNotificationClicked({"Sale", "body", {}}));
    listener.OnNotificationCancelled({"Sale", "body", {}});
    listener.OnTokenRefresh("tok-SECRET-123");
    listener.OnOtherNotificationReceived("foreign");
    // Five calls give five lines in total. Three carry the title Sale, and none may hold the token
    // text.
    ASSERT_EQ(capture.Lines().size(), 5u);
    EXPECT_EQ(capture.Count("Sale"), 3);
    EXPECT_FALSE(capture.Contains("tok-SECRET-123"));
}

TEST_F(AnalyticsManagerTest, WithTheSqliteStore_TheSessionIsOnDisk) {
    // The store is swapped before the manager is created, since the opening event is sent during
    // creation and would otherwise go to the fixture's service.
    eng::Services::SetAnalytics(std::make_shared<eng::SqliteAnalyticsStore>());
    AnalyticsManager::CreateInstance();
    std::vector<eng::SqliteAnalyticsStore::StoredEvent> events;
    std::string error;
    // The file is read while the manager still lives, so the event must be on disk by the time
    // CreateInstance returns. No counters were saved beforehand, hence the single Platform event.
    ASSERT_TRUE(eng::SqliteAnalyticsStore::ReadEvents(folder / "analytics.db", events, error)) << error;
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].name, "Platform");
    EXPECT_EQ(events[0].parameters, (std::vector<std::pair<std::string, std::string>>{{"Platform", "Android"}}));
}

} // namespace
