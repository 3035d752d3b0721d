#include "engine/storage/JsonFileStore.h"

#include <cerrno>
#include <limits>
#include <optional>
#include <system_error>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/storage/DataFolder.h"

namespace eng {

namespace {

using nlohmann::json;
namespace fs = std::filesystem;

enum class ReadResult { Ok, Missing, Bad };

fs::path WithSuffix(const fs::path& file, const char* suffix) {
    fs::path result = file;
    result += suffix;
    return result;
}

std::string ErrnoText(int error) { return std::error_code(error, std::generic_category()).message(); }

// The parser quotes the offending bytes; a file of random bytes must not put them in the log.
std::string Printable(const std::string& text) {
    std::string out;
    for (const unsigned char c : text) {
        if (c >= 0x20 && c < 0x7f) {
            out += static_cast<char>(c);
        } else {
            constexpr char digits[] = "0123456789abcdef";
            out += "\\x";
            out += digits[c >> 4];
            out += digits[c & 0xf];
        }
    }
    return out;
}

// Reads the whole file into text. False with the reason in problem, and whether the file is one
// that may be moved aside (a directory or device in its place is left where it is).
bool ReadAll(const fs::path& file, std::uintmax_t limit, std::string& text, int& error, std::string& problem,
             bool& movable) {
    // Non-blocking, so a FIFO in the file's place cannot hang the game on open.
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        error = errno;
        problem = "cannot be read: " + ErrnoText(error);
        movable = error != EISDIR;
        return false;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        problem = "is not a regular file";
        movable = false;
        return false;
    }
    if (static_cast<std::uintmax_t>(info.st_size) > limit) {
        ::close(fd);
        problem = "is larger than " + std::to_string(limit) + " bytes";
        return false;
    }
    char buffer[8192];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n > 0) {
            text.append(buffer, static_cast<std::size_t>(n));
            // The file may grow while it is read.
            if (text.size() > limit) {
                ::close(fd);
                problem = "is larger than " + std::to_string(limit) + " bytes";
                return false;
            }
        } else if (n == 0) {
            break;
        } else if (errno != EINTR) {
            error = errno;
            problem = "cannot be read: " + ErrnoText(error);
            ::close(fd);
            return false;
        }
    }
    ::close(fd);
    return true;
}

// Parses text as a JSON object no deeper than JsonFileStore::kMaxDepth; false with the reason.
bool ParseObject(const std::string& text, json& out, std::string& problem) {
    bool tooDeep = false;
    const json::parser_callback_t depthLimit = [&tooDeep](int depth, json::parse_event_t, json&) {
        if (depth > JsonFileStore::kMaxDepth) tooDeep = true;
        return !tooDeep;
    };
    try {
        json parsed = json::parse(text, depthLimit);
        if (tooDeep) {
            problem = "nests deeper than " + std::to_string(JsonFileStore::kMaxDepth) + " levels";
            return false;
        }
        if (!parsed.is_object()) {
            problem = std::string("holds a JSON ") + parsed.type_name() + ", not an object";
            return false;
        }
        out = std::move(parsed);
        return true;
    } catch (const json::exception& e) {
        problem = Printable(e.what());
        // Drop the library's "[json.exception.parse_error.101] " tag.
        if (auto tagEnd = problem.find("] "); problem.starts_with("[") && tagEnd != std::string::npos)
            problem.erase(0, tagEnd + 2);
        return false;
    }
}

// A bad file is moved aside as <file>.corrupt (replacing an older one) and logged once.
ReadResult ReadObject(const fs::path& file, std::uintmax_t limit, json& out) {
    std::string text;
    int error = 0;
    std::string problem;
    bool movable = true;
    if (!ReadAll(file, limit, text, error, problem, movable)) {
        // ENOTDIR: a parent of the path is a plain file, so there is no such file either.
        if (error == ENOENT || error == ENOTDIR) return ReadResult::Missing;
    } else if (ParseObject(text, out, problem)) {
        return ReadResult::Ok;
    }
    if (!movable) {
        ENG_NOTICE(LogLevel::Error, "{} is unusable ({}); left where it is", file.string(), problem);
        return ReadResult::Bad;
    }
    const fs::path aside = WithSuffix(file, ".corrupt");
    std::error_code ec;
    fs::rename(file, aside, ec);
    if (ec)
        ENG_NOTICE(LogLevel::Error, "{} is unusable ({}); it could not be kept aside as {}: {}", file.string(), problem,
                   aside.string(), ec.message());
    else
        ENG_NOTICE(LogLevel::Error, "{} is unusable ({}); kept aside as {}", file.string(), problem, aside.string());
    return ReadResult::Bad;
}

// Writes text to file and makes it durable before the caller renames it into place. A file it
// created is removed again on failure; whatever was in the way of creating it is left alone.
bool WriteDurably(const fs::path& file, const std::string& text, std::string& problem) {
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        problem = ErrnoText(errno);
        return false;
    }
    const auto fail = [&](bool isOpen) {
        problem = ErrnoText(errno);
        if (isOpen) ::close(fd);
        ::unlink(file.c_str());
        return false;
    };
    std::size_t written = 0;
    while (written < text.size()) {
        const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        if (n < 0) {
            if (errno == EINTR) continue;
            return fail(true);
        }
        written += static_cast<std::size_t>(n);
    }
    if (::fsync(fd) != 0) return fail(true);
    if (::close(fd) != 0) return fail(false);
    return true;
}

// Makes the renames themselves durable; best effort, as some file systems refuse it.
void SyncFolder(const fs::path& folder) {
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// Puts a durable copy of from at to, replacing it atomically, while from stays in place. A copy,
// not a hard link, so a file edited in place later cannot change its kept copy too. False with
// the reason in problem.
bool KeepCopy(const fs::path& from, const fs::path& to, std::string& problem) {
    const fs::path temp = WithSuffix(to, ".tmp");
    std::string text;
    int error = 0;
    bool movable = true;
    if (!ReadAll(from, std::numeric_limits<std::uintmax_t>::max(), text, error, problem, movable)) return false;
    if (!WriteDurably(temp, text, problem)) return false;
    std::error_code ec;
    fs::rename(temp, to, ec);
    if (ec) {
        problem = ec.message();
        fs::remove(temp, ec);
        return false;
    }
    return true;
}

std::optional<std::int32_t> AsInt32(const json& value) {
    constexpr auto low = std::numeric_limits<std::int32_t>::min();
    constexpr auto high = std::numeric_limits<std::int32_t>::max();
    if (value.is_number_unsigned()) {
        if (const auto v = value.get<std::uint64_t>(); v <= static_cast<std::uint64_t>(high))
            return static_cast<std::int32_t>(v);
    } else if (value.is_number_integer()) {
        if (const auto v = value.get<std::int64_t>(); v >= low && v <= high) return static_cast<std::int32_t>(v);
    }
    return std::nullopt;
}

std::string Describe(const json& value) {
    switch (value.type()) {
    case json::value_t::string: return "a string";
    case json::value_t::object: return "an object";
    case json::value_t::array: return "an array";
    case json::value_t::null: return "null";
    default: return std::string("the ") + value.type_name() + " " + value.dump();
    }
}

} // namespace

JsonFileStore::JsonFileStore(std::filesystem::path file, std::uintmax_t sizeLimit)
    : _file(std::move(file)), _sizeLimit(sizeLimit) {}

void JsonFileStore::Load() {
    _data = json::object();
    _reportedKeys.clear();
    _fileTrusted = false;
    _loadedFrom.clear();
    json loaded;
    const ReadResult main = ReadObject(_file, _sizeLimit, loaded);
    if (main == ReadResult::Ok) {
        _data = std::move(loaded);
        _fileTrusted = true;
        _loadedFrom = _file;
        return;
    }
    const fs::path backup = WithSuffix(_file, ".bak");
    const ReadResult fromBackup = ReadObject(backup, _sizeLimit, loaded);
    if (fromBackup == ReadResult::Ok) {
        _data = std::move(loaded);
        _loadedFrom = backup;
        ENG_LOG_WARN("{}: using the backup {}", _file.string(), backup.string());
    } else if (main == ReadResult::Bad || fromBackup == ReadResult::Bad) {
        ENG_LOG_WARN("{}: no good copy left, starting from defaults", _file.string());
    }
}

bool JsonFileStore::Save() {
    // Compact, so a small file stays small. Invalid UTF-8 in a string would make the writer
    // throw; it is replaced instead.
    const std::string text = _data.dump(-1, ' ', false, json::error_handler_t::replace) + "\n";
    const fs::path temp = WithSuffix(_file, ".tmp");
    std::error_code ec;
    std::string problem;
    const auto fail = [&](const std::string& what) {
        if (!_saveFailing)
            ENG_NOTICE(LogLevel::Error, "{} not saved: {}; the game goes on, unsaved changes are kept in memory",
                       _file.string(), what);
        _saveFailing = true;
        return false;
    };
    if (!WriteDurably(temp, text, problem)) return fail("writing " + temp.string() + " failed: " + problem);
    // The old file stays in place while its copy becomes the backup, so a crash at any point
    // leaves a whole file under the real name.
    if (_fileTrusted && fs::exists(_file, ec)) {
        const fs::path backup = WithSuffix(_file, ".bak");
        if (!KeepCopy(_file, backup, problem))
            ENG_LOG_WARN("{}: the previous copy could not be kept as {}: {}", _file.string(), backup.string(), problem);
    }
    fs::rename(temp, _file, ec);
    if (ec) {
        std::error_code ignored;
        fs::remove(temp, ignored);
        return fail("renaming " + temp.string() + " failed: " + ec.message());
    }
    SyncFolder(_file.parent_path());
    DataFolder::Persist();
    if (_saveFailing) ENG_LOG_INFO("{} saved again", _file.string());
    _saveFailing = false;
    _fileTrusted = true;
    _loadedFrom = _file;
    return true;
}

bool JsonFileStore::RecoverDamaged(const std::string& reason, const std::function<bool(const JsonFileStore&)>& sound) {
    _fileTrusted = false;
    if (!_loadedFrom.empty()) {
        const fs::path aside = WithSuffix(_loadedFrom, ".corrupt");
        std::string problem;
        if (KeepCopy(_loadedFrom, aside, problem))
            ENG_NOTICE(LogLevel::Error, "{} is damaged ({}); a copy is kept as {}", _loadedFrom.string(), reason,
                       aside.string());
        else
            ENG_NOTICE(LogLevel::Error, "{} is damaged ({}); a copy could not be kept as {}: {}", _loadedFrom.string(),
                       reason, aside.string(), problem);
    }
    const fs::path backup = WithSuffix(_file, ".bak");
    if (_loadedFrom == backup) return false;
    json loaded;
    if (ReadObject(backup, _sizeLimit, loaded) != ReadResult::Ok) return false;
    std::swap(_data, loaded);
    _reportedKeys.clear();
    if (!sound(*this)) {
        std::swap(_data, loaded);
        _reportedKeys.clear();
        ENG_LOG_WARN("{}: the backup {} holds nothing sound either; reading what is usable", _file.string(),
                     backup.string());
        return false;
    }
    _loadedFrom = backup;
    ENG_LOG_WARN("{}: using the backup {}", _file.string(), backup.string());
    return true;
}

bool JsonFileStore::Has(const std::string& key) const { return _data.contains(key); }

bool JsonFileStore::Holds(const std::string& key, ValueKind kind) const {
    const auto it = _data.find(key);
    if (it == _data.end()) return false;
    switch (kind) {
    case ValueKind::Int: return AsInt32(*it).has_value();
    case ValueKind::Bool: return it->is_boolean();
    case ValueKind::String: return it->is_string();
    }
    return false;
}

std::int32_t JsonFileStore::GetInt(const std::string& key, std::int32_t def) const {
    const auto it = _data.find(key);
    if (it == _data.end()) return def;
    if (const auto v = AsInt32(*it)) return *v;
    ReportWrongType(key, *it, "a 32-bit integer");
    return def;
}

bool JsonFileStore::GetBool(const std::string& key, bool def) const {
    const auto it = _data.find(key);
    if (it == _data.end()) return def;
    if (it->is_boolean()) return it->get<bool>();
    ReportWrongType(key, *it, "a boolean");
    return def;
}

std::string JsonFileStore::GetString(const std::string& key, const std::string& def) const {
    const auto it = _data.find(key);
    if (it == _data.end()) return def;
    if (it->is_string()) return it->get<std::string>();
    ReportWrongType(key, *it, "a string");
    return def;
}

void JsonFileStore::Set(const std::string& key, nlohmann::json value) {
    _data[key] = std::move(value);
    _reportedKeys.erase(key);
}

void JsonFileStore::Erase(const std::string& key) {
    _data.erase(key);
    _reportedKeys.erase(key);
}

void JsonFileStore::Clear() {
    _data = json::object();
    _reportedKeys.clear();
}

void JsonFileStore::ReportWrongType(const std::string& key, const nlohmann::json& value, const char* expected) const {
    if (!_reportedKeys.insert(key).second) return;
    ENG_LOG_WARN("{}: key \"{}\" holds {}, expected {}; using the default", _file.string(), key, Describe(value),
                 expected);
}

} // namespace eng
