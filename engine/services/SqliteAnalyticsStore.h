#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/services/AnalyticsService.h"

struct sqlite3;
struct sqlite3_stmt;

namespace eng {

// The analytics service the game ships with: every event is appended to an SQLite database,
// by default <DataFolder>/analytics.db, for `tumbledown analytics` to print. Names and values go
// in as bound parameters only, so any text is stored exactly as it came. It has no push
// messages; it keeps the listener it is given.
class SqliteAnalyticsStore : public AnalyticsService {
public:
    static constexpr const char* kFileName = "analytics.db";
    static constexpr int kSchemaVersion = 1;

    // In the data folder, and there again when the folder moves.
    SqliteAnalyticsStore();
    explicit SqliteAnalyticsStore(std::filesystem::path file);
    ~SqliteAnalyticsStore() override;
    SqliteAnalyticsStore(const SqliteAnalyticsStore&) = delete;
    SqliteAnalyticsStore& operator=(const SqliteAnalyticsStore&) = delete;

    void Initialize(const std::string& apiKey, const AnalyticsOptions& options) override;
    // Failed (logged) before Initialize and when the database cannot be written.
    AnalyticsEventStatus LogEvent(const std::string& eventName) override;
    AnalyticsEventStatus LogEvent(const std::string& eventName, const EventParameters& parameters) override;
    int AgentVersion() const override { return kSchemaVersion; }
    std::string ReleaseVersion() const override;
    void SetMessagingListener(std::shared_ptr<PushMessageListener> listener) override;
    // Tries again, a moment after a lock was met, to store what it kept.
    void Update(float unscaledDeltaTime) override;

    // Until ReleaseWrites, events are kept in memory, in order and with the time they came, and
    // LogEvent says LoggingDelayed: a window's first picture need not wait for the database.
    // ReleaseWrites opens it and stores them; a store that closes first stores them as it does.
    // Events that meet a database another program holds locked are kept the same way (after a
    // wait of a few milliseconds) and stored, in order, by an Update once it is free, or when the
    // store closes.
    void HoldWrites() { _holding = true; }
    void ReleaseWrites();

    bool IsInitialized() const { return _initialized; }
    const AnalyticsOptions& Options() const { return _options; }
    const std::shared_ptr<PushMessageListener>& MessagingListener() const { return _messagingListener; }
    std::filesystem::path File() const;

    struct StoredEvent {
        std::int64_t id = 0;
        std::int64_t recordedAtMs = 0; // since the Unix epoch
        std::string name;
        std::vector<std::pair<std::string, std::string>> parameters;
    };
    // Every event of the database, oldest first. False with `error` set when it cannot be read
    // or is not a regular file.
    static bool ReadEvents(const std::filesystem::path& file, std::vector<StoredEvent>& events, std::string& error);

private:
    bool Open(int lockWaitMs);
    bool OpenAt(const std::filesystem::path& file, int lockWaitMs, bool retryAfterSettingAside);
    void Close();
    AnalyticsEventStatus Record(const std::string& eventName, const EventParameters* parameters);
    // Stores the kept events in order, waiting at most `lockWaitMs` for a lock; the status of
    // the last one stored, or LoggingDelayed while the database stays locked.
    AnalyticsEventStatus WriteHeld(int lockWaitMs);

    struct HeldEvent {
        std::int64_t recordedAtMs = 0;
        std::string name;
        std::optional<EventParameters> parameters;
    };
    enum class WriteResult { Stored, Failed, Locked };
    // `quiet`: without a log line, for the store's end.
    WriteResult Write(const HeldEvent& event, bool quiet);

    std::optional<std::filesystem::path> _fixedFile;
    std::filesystem::path _openFile;
    std::uint64_t _openGeneration = 0;
    sqlite3* _db = nullptr;
    sqlite3_stmt* _begin = nullptr;
    sqlite3_stmt* _commit = nullptr;
    sqlite3_stmt* _rollback = nullptr;
    sqlite3_stmt* _insertEvent = nullptr;
    sqlite3_stmt* _insertParameter = nullptr;
    bool _initialized = false;
    bool _holding = false;
    bool _openWhenReleased = false;
    // Held until ReleaseWrites, or while the database is locked.
    std::vector<HeldEvent> _held;
    bool _openLocked = false;                 // the last open failed on a lock
    std::optional<std::int64_t> _lockMetAtMs; // when a lock last stopped a write
    bool _reportedNotInitialized = false;
    std::filesystem::path _reportedOpenFailure;
    AnalyticsOptions _options;
    std::shared_ptr<PushMessageListener> _messagingListener;
};

} // namespace eng
