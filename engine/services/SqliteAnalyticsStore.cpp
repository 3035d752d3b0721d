#include "engine/services/SqliteAnalyticsStore.h"

#include <chrono>
#include <system_error>
#include <utility>

#include <sqlite3.h>

#include "engine/core/Log.h"
#include "engine/storage/DataFolder.h"

namespace eng {

namespace {

namespace fs = std::filesystem;

// Run at every open, so each statement must do nothing when its table is already there. The key
// (event_id, position) keeps an event's parameters in order and lets a name occur twice.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS events ("
    " id INTEGER PRIMARY KEY AUTOINCREMENT,"
    " recorded_at_ms INTEGER NOT NULL,"
    " name TEXT NOT NULL);"
    "CREATE TABLE IF NOT EXISTS event_parameters ("
    " event_id INTEGER NOT NULL REFERENCES events(id),"
    " position INTEGER NOT NULL,"
    " name TEXT NOT NULL,"
    " value TEXT NOT NULL,"
    " PRIMARY KEY (event_id, position));";

// Another program may hold the database locked (a reader mid-query, an open sqlite3 shell). The
// game waits for it this briefly, keeps the events meanwhile and tries again this long after, or
// when it closes, where it waits a little longer.
constexpr int kLockWaitMs = 20;
constexpr std::int64_t kLockRetryAfterMs = 500;
constexpr int kClosingLockWaitMs = 500;
// How long `tumbledown analytics` waits for a game that is writing.
constexpr int kReaderLockWaitMs = 2000;

bool IsLock(int rc) { return rc == SQLITE_BUSY || rc == SQLITE_LOCKED; }

std::int64_t NowMs() {
    using namespace std::chrono;
    // The system clock, not a steady one, so that times from different runs can be compared.
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

bool BindText(sqlite3_stmt* statement, int index, const std::string& text) {
    // The length is given, so a NUL inside the text is stored too.
    return sqlite3_bind_text64(statement, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8) == SQLITE_OK;
}

// Runs a statement that returns no rows and readies it for the next use; SQLITE_DONE when it ran.
int StepDone(sqlite3_stmt* statement) {
    const int rc = sqlite3_step(statement);
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    return rc;
}

// SQLite would block on a FIFO (or read a device) as if it were a database: only a regular file
// or none at all is opened. Empty when it may be; else why not.
std::string RefusedFile(const fs::path& file) {
    std::error_code ec;
    const fs::file_status status = fs::status(file, ec);
    if (status.type() == fs::file_type::not_found || status.type() == fs::file_type::regular) return {};
    return ec ? ec.message() : "not a regular file";
}

// This SQLite reads a name beginning with "file:" as a URI whose parameters may open another
// database or one in memory; a relative folder of that name must stay a folder.
std::string DatabaseName(const fs::path& file) {
    // For example, "file:x/analytics.db" is opened as "./file:x/analytics.db".
    return file.is_absolute() ? file.string() : (fs::path(".") / file).string();
}

std::string ColumnText(sqlite3_stmt* statement, int column) {
    // The pointer is fetched before the byte count, so the count belongs to the same form of the
    // value. SQLite returns null for a zero-length value as well as for NULL; both become an empty
    // string.
    const auto* text = static_cast<const char*>(sqlite3_column_blob(statement, column));
    const int bytes = sqlite3_column_bytes(statement, column);
    return text ? std::string(text, static_cast<size_t>(bytes)) : std::string();
}

} // namespace

SqliteAnalyticsStore::SqliteAnalyticsStore() = default;

SqliteAnalyticsStore::SqliteAnalyticsStore(fs::path file) : _fixedFile(std::move(file)) {}

SqliteAnalyticsStore::~SqliteAnalyticsStore() {
    ReleaseWrites();
    // What a lock kept gets a last, longer try, into the database already open. The program's
    // store is destroyed after the log is, so this try says nothing.
    if (_db) {
        sqlite3_busy_timeout(_db, kClosingLockWaitMs);
        for (const HeldEvent& event : _held)
            if (Write(event, /*quiet=*/true) == WriteResult::Locked) break;
    }
    Close();
}

// Without a fixed file this asks DataFolder::Path(), which also creates the folder if it is
// missing.
fs::path SqliteAnalyticsStore::File() const { return _fixedFile ? *_fixedFile : DataFolder::Path() / kFileName; }

void SqliteAnalyticsStore::Initialize(const std::string& /*apiKey*/, const AnalyticsOptions& options) {
    if (_initialized) {
        ENG_LOG_DEBUG("Analytics: already initialised");
        return;
    }
    // The key identifies the game to a real service; a local store has no use for it and it
    // never goes into the log or the database.
    _initialized = true;
    _options = options;
    if (_holding)
        _openWhenReleased = true;
    else if (Open(kLockWaitMs))
        ENG_LOG_INFO("Analytics: recording events in {}", _openFile.string());
}

void SqliteAnalyticsStore::ReleaseWrites() {
    if (!_holding) return;
    _holding = false;
    if (std::exchange(_openWhenReleased, false) && Open(kLockWaitMs))
        ENG_LOG_INFO("Analytics: recording events in {}", _openFile.string());
    WriteHeld(kLockWaitMs);
}

AnalyticsEventStatus SqliteAnalyticsStore::LogEvent(const std::string& eventName) { return Record(eventName, nullptr); }

AnalyticsEventStatus SqliteAnalyticsStore::LogEvent(const std::string& eventName, const EventParameters& parameters) {
    return Record(eventName, &parameters);
}

std::string SqliteAnalyticsStore::ReleaseVersion() const { return std::string("SQLite ") + sqlite3_libversion(); }

void SqliteAnalyticsStore::SetMessagingListener(std::shared_ptr<PushMessageListener> listener) {
    _messagingListener = std::move(listener);
}

void SqliteAnalyticsStore::Update(float /*unscaledDeltaTime*/) {
    if (!_holding && _lockMetAtMs && NowMs() - *_lockMetAtMs >= kLockRetryAfterMs) WriteHeld(kLockWaitMs);
}

AnalyticsEventStatus SqliteAnalyticsStore::Record(const std::string& eventName, const EventParameters* parameters) {
    if (!_initialized) {
        if (!std::exchange(_reportedNotInitialized, true))
            ENG_LOG_WARN("Analytics: events before initialisation are not recorded");
        return AnalyticsEventStatus::Failed;
    }
    _held.push_back({NowMs(), eventName, parameters ? std::optional<EventParameters>(*parameters) : std::nullopt});
    // A lock met a moment ago is most likely still there: no frame waits for it again so soon.
    if (_holding || (_lockMetAtMs && NowMs() - *_lockMetAtMs < kLockRetryAfterMs))
        return AnalyticsEventStatus::LoggingDelayed;
    return WriteHeld(kLockWaitMs);
}

AnalyticsEventStatus SqliteAnalyticsStore::WriteHeld(int lockWaitMs) {
    AnalyticsEventStatus last = AnalyticsEventStatus::Failed;
    bool locked = false;
    if (!Open(lockWaitMs)) {
        locked = _openLocked;
    } else {
        sqlite3_busy_timeout(_db, lockWaitMs);
        size_t written = 0;
        for (; written < _held.size(); ++written) {
            const WriteResult result = Write(_held[written], /*quiet=*/false);
            if (result == WriteResult::Locked) {
                locked = true;
                break;
            }
            last = result == WriteResult::Stored ? AnalyticsEventStatus::Recorded : AnalyticsEventStatus::Failed;
        }
        _held.erase(_held.begin(), _held.begin() + static_cast<std::ptrdiff_t>(written));
    }
    if (locked) {
        if (!_lockMetAtMs)
            ENG_LOG_WARN("Analytics: {} is locked by another program; events wait until it is free",
                         _openFile.string());
        _lockMetAtMs = NowMs();
        return AnalyticsEventStatus::LoggingDelayed;
    }
    // Without a database that can be opened at all the events are lost, as they always were.
    _held.clear();
    if (std::exchange(_lockMetAtMs, std::nullopt)) ENG_LOG_INFO("Analytics: {} is free again", _openFile.string());
    return last;
}

SqliteAnalyticsStore::WriteResult SqliteAnalyticsStore::Write(const HeldEvent& event, bool quiet) {
    const EventParameters* parameters = event.parameters ? &*event.parameters : nullptr;
    // One transaction per event: an event is stored whole or not at all.
    int rc = StepDone(_begin);
    if (rc == SQLITE_DONE) {
        rc = sqlite3_bind_int64(_insertEvent, 1, event.recordedAtMs) == SQLITE_OK &&
                     BindText(_insertEvent, 2, event.name)
                 ? StepDone(_insertEvent)
                 : SQLITE_ERROR;
    }
    if (rc == SQLITE_DONE && parameters) {
        const sqlite3_int64 eventId = sqlite3_last_insert_rowid(_db);
        int position = 0;
        for (const auto& [name, value] : *parameters) {
            rc = sqlite3_bind_int64(_insertParameter, 1, eventId) == SQLITE_OK &&
                         sqlite3_bind_int(_insertParameter, 2, position++) == SQLITE_OK &&
                         BindText(_insertParameter, 3, name) && BindText(_insertParameter, 4, value)
                     ? StepDone(_insertParameter)
                     : SQLITE_ERROR;
            if (rc != SQLITE_DONE) break;
        }
    }
    if (rc == SQLITE_DONE) rc = StepDone(_commit);
    if (rc != SQLITE_DONE) {
        const bool locked = IsLock(rc);
        if (!locked && !quiet)
            ENG_LOG_ERROR("Analytics: an event could not be stored in {}: {}", _openFile.string(), sqlite3_errmsg(_db));
        if (!sqlite3_get_autocommit(_db)) StepDone(_rollback);
        return locked ? WriteResult::Locked : WriteResult::Failed;
    }
    if (!quiet && _options.logging && _options.logLevel == AnalyticsLogLevel::Verbose)
        ENG_LOG_DEBUG("Analytics: recorded \"{}\" with {} parameters", event.name, parameters ? parameters->size() : 0);
    DataFolder::Persist();
    return WriteResult::Stored;
}

bool SqliteAnalyticsStore::Open(int lockWaitMs) {
    const fs::path file = File();
    if (_db && file == _openFile && _openGeneration == DataFolder::Generation()) return true;
    Close();
    if (OpenAt(file, lockWaitMs, true)) {
        _reportedOpenFailure.clear();
        return true;
    }
    Close();
    return false;
}

bool SqliteAnalyticsStore::OpenAt(const fs::path& file, int lockWaitMs, bool retryAfterSettingAside) {
    _openFile = file;
    _openGeneration = DataFolder::Generation();
    _openLocked = false;
    if (const std::string refused = RefusedFile(file); !refused.empty()) {
        if (_reportedOpenFailure != file) {
            _reportedOpenFailure = file;
            ENG_LOG_ERROR("Analytics: cannot open {}: {}", file.string(), refused);
        }
        return false;
    }
    int rc = sqlite3_open_v2(DatabaseName(file).c_str(), &_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_busy_timeout(_db, lockWaitMs);
        rc = sqlite3_exec(_db, kSchema, nullptr, nullptr, nullptr);
    }
    if (IsLock(rc)) {
        _openLocked = true;
        return false;
    }
    if ((rc == SQLITE_NOTADB || rc == SQLITE_CORRUPT) && retryAfterSettingAside) {
        // Like the other data files: keep the broken one for inspection and start afresh.
        Close();
        fs::path aside = file;
        aside += ".corrupt";
        std::error_code ec;
        fs::rename(file, aside, ec);
        if (ec) {
            ENG_LOG_ERROR("Analytics: {} is not a usable database and cannot be kept aside: {}", file.string(),
                          ec.message());
            return false;
        }
        ENG_LOG_ERROR("Analytics: {} is not a usable database; kept aside as {}", file.string(), aside.string());
        return OpenAt(file, lockWaitMs, false);
    }
    if (rc == SQLITE_OK) {
        const auto prepare = [this](const char* sql, sqlite3_stmt** statement) {
            return sqlite3_prepare_v2(_db, sql, -1, statement, nullptr) == SQLITE_OK;
        };
        if (prepare("BEGIN IMMEDIATE", &_begin) && prepare("COMMIT", &_commit) && prepare("ROLLBACK", &_rollback) &&
            prepare("INSERT INTO events (recorded_at_ms, name) VALUES (?1, ?2)", &_insertEvent) &&
            prepare("INSERT INTO event_parameters (event_id, position, name, value) VALUES (?1, ?2, ?3, ?4)",
                    &_insertParameter))
            return true;
    }
    // Logged once per file, so a full disk does not flood the log with every event.
    if (_reportedOpenFailure != file) {
        _reportedOpenFailure = file;
        ENG_LOG_ERROR("Analytics: cannot open {}: {}", file.string(), _db ? sqlite3_errmsg(_db) : sqlite3_errstr(rc));
    }
    return false;
}

void SqliteAnalyticsStore::Close() {
    // Statements go first, since sqlite3_close refuses a connection that still has some.
    // Finalizing or closing null does nothing, so this works after a partial open and when called
    // twice.
    for (sqlite3_stmt** statement : {&_begin, &_commit, &_rollback, &_insertEvent, &_insertParameter}) {
        sqlite3_finalize(*statement);
        *statement = nullptr;
    }
    sqlite3_close(_db);
    _db = nullptr;
}

bool SqliteAnalyticsStore::ReadEvents(const fs::path& file, std::vector<StoredEvent>& events, std::string& error) {
    events.clear();
    error.clear();
    if (const std::string refused = RefusedFile(file); !refused.empty()) {
        error = file.string() + ": " + refused;
        return false;
    }
    sqlite3* db = nullptr;
    sqlite3_stmt* query = nullptr;
    int rc = sqlite3_open_v2(DatabaseName(file).c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    if (rc == SQLITE_OK) sqlite3_busy_timeout(db, kReaderLockWaitMs);
    if (rc == SQLITE_OK)
        rc = sqlite3_prepare_v2(db,
                                "SELECT e.id, e.recorded_at_ms, e.name, p.name, p.value FROM events e"
                                " LEFT JOIN event_parameters p ON p.event_id = e.id"
                                " ORDER BY e.id, p.position",
                                -1, &query, nullptr);
    while (rc == SQLITE_OK || rc == SQLITE_ROW) {
        rc = sqlite3_step(query);
        if (rc != SQLITE_ROW) break;
        const std::int64_t id = sqlite3_column_int64(query, 0);
        if (events.empty() || events.back().id != id)
            events.push_back({id, sqlite3_column_int64(query, 1), ColumnText(query, 2), {}});
        if (sqlite3_column_type(query, 3) != SQLITE_NULL)
            events.back().parameters.emplace_back(ColumnText(query, 3), ColumnText(query, 4));
    }
    const bool ok = rc == SQLITE_DONE;
    if (!ok) {
        error = file.string() + ": " + (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
        events.clear();
    }
    sqlite3_finalize(query);
    sqlite3_close(db);
    return ok;
}

} // namespace eng
