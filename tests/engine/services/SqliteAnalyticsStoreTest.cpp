#include "engine/services/SqliteAnalyticsStore.h"

#include <sys/stat.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <sqlite3.h>

#include "engine/core/Log.h"
#include "engine/services/Services.h"
#include "tests/engine/storage/StorageTestFolder.h"

namespace {

using eng::AnalyticsEventStatus;
using eng::SqliteAnalyticsStore;
using namespace storage_test;
using Parameters = std::vector<std::pair<std::string, std::string>>;

class SqliteAnalyticsStoreTest : public StorageTest {
protected:
    // A failed read marks the test as failed and shows the store's own error, but the test runs
    // on; callers therefore assert the size before they index the result.
    std::vector<SqliteAnalyticsStore::StoredEvent> Read(const fs::path& file) {
        std::vector<SqliteAnalyticsStore::StoredEvent> events;
        std::string error;
        EXPECT_TRUE(SqliteAnalyticsStore::ReadEvents(file, events, error)) << error;
        return events;
    }
    fs::path DefaultFile() const { return folder / SqliteAnalyticsStore::kFileName; }
};

TEST_F(SqliteAnalyticsStoreTest, HostileNamesAndValues_AreStoredVerbatim) {
    const std::vector<std::string> texts = {
        "'); DROP TABLE events; --",
        "\"; DELETE FROM event_parameters; SELECT \"",
        "it's; a 'quoted'; \"text\"",
        "?1 ?2 :name @x $y",
        "%s %d {} {0}",
        std::string("nul\0inside", 10),
        "Ünïcödé ✓",
        "",
        std::string(100000, 'x'),
    };
    SqliteAnalyticsStore store;
    store.Initialize("KEY", {});
    for (const std::string& text : texts) {
        EXPECT_EQ(store.LogEvent(text, {{text, text}, {"Platform", text}}), AnalyticsEventStatus::Recorded);
        EXPECT_EQ(store.LogEvent(text), AnalyticsEventStatus::Recorded);
    }

    const auto events = Read(DefaultFile());
    ASSERT_EQ(events.size(), 2 * texts.size());
    for (size_t i = 0; i < texts.size(); ++i) {
        const auto& withParameters = events[2 * i];
        const auto& bare = events[2 * i + 1];
        EXPECT_EQ(withParameters.name, texts[i]);
        Parameters expected = {{texts[i], texts[i]}, {"Platform", texts[i]}};
        if (texts[i] > "Platform") std::swap(expected[0], expected[1]); // stored in name order
        EXPECT_EQ(withParameters.parameters, expected) << i;
        EXPECT_EQ(bare.name, texts[i]);
        EXPECT_TRUE(bare.parameters.empty());
        EXPECT_LT(withParameters.id, bare.id);
    }
}

// Held events reach the database in their order, with the time they came, when released or when
// the store closes; after the release events go straight in again.
TEST_F(SqliteAnalyticsStoreTest, HeldWrites_AreStoredInOrderWithTheirTime_OnReleaseOrClose) {
    for (const bool closeInstead : {false, true}) {
        SCOPED_TRACE(closeInstead ? "closed while holding" : "released");
        const fs::path file = folder / (closeInstead ? "closed.db" : "released.db");
        auto store = std::make_unique<SqliteAnalyticsStore>(file);
        store->HoldWrites();
        store->Initialize("KEY", {});
        EXPECT_EQ(store->LogEvent("SessionData", {{"IsFirstSession", "False"}}), AnalyticsEventStatus::LoggingDelayed);
        EXPECT_EQ(store->LogEvent("Platform"), AnalyticsEventStatus::LoggingDelayed);
        EXPECT_FALSE(fs::exists(file)) << "nothing opened before the release";
        const std::int64_t loggedBy =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
                .count();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        if (closeInstead) {
            store.reset();
        } else {
            store->ReleaseWrites();
            EXPECT_EQ(store->LogEvent("Later"), AnalyticsEventStatus::Recorded);
            store->ReleaseWrites(); // once is enough; again changes nothing
        }

        const auto events = Read(file);
        ASSERT_EQ(events.size(), closeInstead ? 2u : 3u);
        EXPECT_EQ(events[0].name, "SessionData");
        EXPECT_EQ(events[0].parameters, (Parameters{{"IsFirstSession", "False"}}));
        EXPECT_EQ(events[1].name, "Platform");
        EXPECT_TRUE(events[1].parameters.empty());
        EXPECT_LE(events[1].recordedAtMs, loggedBy) << "the time it was logged, not written";
        if (!closeInstead) {
            EXPECT_EQ(events[2].name, "Later");
        }
    }
}

// Another program holding the database in a write transaction of its own.
class DatabaseLock {
public:
    explicit DatabaseLock(const fs::path& file) {
        EXPECT_EQ(sqlite3_open(file.c_str(), &_db), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(_db, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(_db);
    }
    ~DatabaseLock() { Release(); }
    void Release() {
        if (!_db) return;
        sqlite3_exec(_db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(_db);
        _db = nullptr;
    }

private:
    sqlite3* _db = nullptr;
};

TEST_F(SqliteAnalyticsStoreTest, ALockedDatabase_CostsNoStall_AndItsEventsAreStoredInOrderOnceItIsFree) {
    struct Case {
        const char* what;
        bool openedBefore; // the store had the database open when the lock came
        bool closeInstead; // the store closes right after the lock goes, before a frame
    };
    const Case cases[] = {
        {"locked while open, then frames", true, false},
        {"locked while open, then closed", true, true},
        {"locked at the first open, then frames", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path file = folder / (std::string(c.what) + ".db");
        SqliteAnalyticsStore(file).Initialize("KEY", {}); // the database and its tables
        auto store = std::make_shared<SqliteAnalyticsStore>(file);
        eng::Services::SetAnalytics(store);
        if (c.openedBefore) store->Initialize("KEY", {});
        DatabaseLock lock(file);
        if (!c.openedBefore) store->Initialize("KEY", {});
        eng::LogCapture capture;
        const auto began = std::chrono::steady_clock::now();
        EXPECT_EQ(store->LogEvent("SessionData", {{"IsFirstSession", "true"}}), AnalyticsEventStatus::LoggingDelayed);
        EXPECT_EQ(store->LogEvent("Platform"), AnalyticsEventStatus::LoggingDelayed);
        EXPECT_EQ(store->LogEvent(" LevelData", {{"Coins", "-1"}}), AnalyticsEventStatus::LoggingDelayed);
        eng::Services::Update(1.0f / 60.0f);
        EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::milliseconds(300)) << "the game plays on";
        EXPECT_EQ(capture.Count("is locked"), 1);
        lock.Release();
        if (c.closeInstead) {
            eng::Services::SetAnalytics(nullptr);
            store.reset();
        } else {
            // The frame loop tries again a moment after the lock was met, not every frame.
            std::this_thread::sleep_for(std::chrono::milliseconds(600));
            eng::Services::Update(1.0f / 60.0f);
            EXPECT_EQ(capture.Count("is free again"), 1);
            EXPECT_EQ(store->LogEvent("Later"), AnalyticsEventStatus::Recorded);
        }

        const auto events = Read(file);
        std::vector<std::string> names;
        for (const auto& event : events) names.push_back(event.name);
        std::vector<std::string> expected = {"SessionData", "Platform", " LevelData"};
        if (!c.closeInstead) expected.push_back("Later");
        EXPECT_EQ(names, expected);
        ASSERT_FALSE(events.empty());
        EXPECT_EQ(events[0].parameters, (Parameters{{"IsFirstSession", "true"}}));
        eng::Services::SetAnalytics(nullptr);
    }
}

TEST_F(SqliteAnalyticsStoreTest, BeforeInitialize_NothingIsStored_AndTheKeyNeverLeaks) {
    SqliteAnalyticsStore store;
    eng::LogCapture capture;
    EXPECT_EQ(store.LogEvent("early"), AnalyticsEventStatus::Failed);
    EXPECT_EQ(store.LogEvent("early again"), AnalyticsEventStatus::Failed);
    // Both calls fail, but the reason is logged once.
    EXPECT_EQ(capture.Count("before initialisation"), 1);

    store.Initialize("SECRETKEY1234567890Z", {});
    store.LogEvent("Platform", {{"Platform", "LinuxPlayer"}});
    const auto events = Read(DefaultFile());
    // Only the event logged after Initialize is there; the two early ones were not queued.
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].name, "Platform");
    EXPECT_FALSE(capture.Contains("SECRETKEY1234567890Z"));
    // Searches the raw bytes, which also covers parts of the database that ReadEvents does not
    // return.
    EXPECT_EQ(ReadBytes(DefaultFile()).find("SECRETKEY1234567890Z"), std::string::npos);
}

TEST_F(SqliteAnalyticsStoreTest, FileThatIsNoDatabase_IsKeptAside_AndRecordingGoesOn) {
    // An SQLite file begins with a fixed header text, so a page full of 'j' cannot be taken for a
    // database.
    WriteBytes(DefaultFile(), std::string(4096, 'j'));
    eng::LogCapture capture;
    SqliteAnalyticsStore store;
    store.Initialize("KEY", {});
    EXPECT_EQ(store.LogEvent("after"), AnalyticsEventStatus::Recorded);
    EXPECT_TRUE(fs::exists(WithSuffix(DefaultFile(), ".corrupt")));
    // The foreign file is kept byte for byte under the new name, and a fresh database takes over
    // the old one in time for the first event.
    EXPECT_EQ(ReadBytes(WithSuffix(DefaultFile(), ".corrupt")), std::string(4096, 'j'));
    EXPECT_TRUE(capture.Contains("kept aside"));
    EXPECT_EQ(Read(DefaultFile()).size(), 1u);
}

TEST_F(SqliteAnalyticsStoreTest, UnwritableDatabase_FailsEachEvent_LoggedOnce) {
    const fs::path blocked = folder / "not-a-folder";
    // Nothing can be created below a regular file, not even by root, so opening fails for every
    // user running the tests.
    WriteBytes(blocked, "a file where a folder should be");
    SqliteAnalyticsStore store(blocked / "analytics.db");
    eng::LogCapture capture;
    store.Initialize("KEY", {});
    EXPECT_EQ(store.LogEvent("one"), AnalyticsEventStatus::Failed);
    EXPECT_EQ(store.LogEvent("two"), AnalyticsEventStatus::Failed);
    EXPECT_EQ(capture.Count("cannot open"), 1);
}

TEST_F(SqliteAnalyticsStoreTest, DefaultStore_FollowsTheDataFolder) {
    SqliteAnalyticsStore store;
    store.Initialize("KEY", {});
    store.LogEvent("here");
    const fs::path other = folder / "moved";
    eng::DataFolder::Set(other);
    // The same store without a second Initialize: the change of folder alone sends this event to
    // the new place.
    store.LogEvent("there");
    eng::DataFolder::Set(folder);
    ASSERT_EQ(Read(DefaultFile()).size(), 1u);
    ASSERT_EQ(Read(other / SqliteAnalyticsStore::kFileName).size(), 1u);
    EXPECT_EQ(Read(other / SqliteAnalyticsStore::kFileName)[0].name, "there");

    std::vector<SqliteAnalyticsStore::StoredEvent> events;
    std::string error;
    // A missing file is an error with a text, not an empty list of events.
    EXPECT_FALSE(SqliteAnalyticsStore::ReadEvents(folder / "absent.db", events, error));
    EXPECT_FALSE(error.empty());
}

TEST_F(SqliteAnalyticsStoreTest, AFifoWhereTheDatabaseGoes_IsRefused_AndNothingWaitsOnIt) {
    ASSERT_EQ(::mkfifo(DefaultFile().c_str(), 0600), 0);
    eng::LogCapture capture;
    SqliteAnalyticsStore store;
    store.Initialize("KEY", {});
    EXPECT_EQ(store.LogEvent("Platform"), AnalyticsEventStatus::Failed);
    EXPECT_EQ(capture.Count("not a regular file"), 1);
    std::vector<SqliteAnalyticsStore::StoredEvent> events;
    std::string error;
    EXPECT_FALSE(SqliteAnalyticsStore::ReadEvents(DefaultFile(), events, error));
    EXPECT_EQ(error, DefaultFile().string() + ": not a regular file");
}

} // namespace
