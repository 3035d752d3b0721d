#include "engine/storage/JsonFileStore.h"

#include <cerrno>
#include <limits>
#include <system_error>
#include <utility>

#include <fcntl.h>
#include <unistd.h>

#include "engine/core/Log.h"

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

// Reads the whole file into text; on failure returns false with errno's reason.
bool ReadAll(const fs::path& file, std::string& text, int& error) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = errno;
        return false;
    }
    char buffer[8192];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n > 0) {
            text.append(buffer, static_cast<std::size_t>(n));
        } else if (n == 0) {
            break;
        } else if (errno != EINTR) {
            error = errno;
            ::close(fd);
            return false;
        }
    }
    ::close(fd);
    return true;
}

// A bad file is moved aside as <file>.corrupt (replacing an older one) and logged once.
ReadResult ReadObject(const fs::path& file, json& out) {
    std::string text;
    int error = 0;
    std::string problem;
    if (!ReadAll(file, text, error)) {
        // ENOTDIR: a parent of the path is a plain file, so there is no such file either.
        if (error == ENOENT || error == ENOTDIR) return ReadResult::Missing;
        problem = "cannot be read: " + ErrnoText(error);
    } else {
        try {
            json parsed = json::parse(text);
            if (parsed.is_object()) {
                out = std::move(parsed);
                return ReadResult::Ok;
            }
            problem = std::string("holds a JSON ") + parsed.type_name() + ", not an object";
        } catch (const json::exception& e) {
            problem = Printable(e.what());
            // Drop the library's "[json.exception.parse_error.101] " tag.
            if (auto tagEnd = problem.find("] "); problem.starts_with("[") && tagEnd != std::string::npos)
                problem.erase(0, tagEnd + 2);
        }
    }
    const fs::path aside = WithSuffix(file, ".corrupt");
    std::error_code ec;
    fs::rename(file, aside, ec);
    if (ec)
        ENG_LOG_ERROR("{} is unusable ({}); it could not be kept aside as {}: {}", file.string(), problem,
                      aside.string(), ec.message());
    else
        ENG_LOG_ERROR("{} is unusable ({}); kept aside as {}", file.string(), problem, aside.string());
    return ReadResult::Bad;
}

// Writes text to file and makes it durable before the caller renames it into place.
bool WriteDurably(const fs::path& file, const std::string& text, std::string& problem) {
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        problem = ErrnoText(errno);
        return false;
    }
    std::size_t written = 0;
    while (written < text.size()) {
        const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        if (n < 0) {
            if (errno == EINTR) continue;
            problem = ErrnoText(errno);
            ::close(fd);
            return false;
        }
        written += static_cast<std::size_t>(n);
    }
    if (::fsync(fd) != 0) {
        problem = ErrnoText(errno);
        ::close(fd);
        return false;
    }
    if (::close(fd) != 0) {
        problem = ErrnoText(errno);
        return false;
    }
    return true;
}

// Makes the renames themselves durable; best effort, as some file systems refuse it.
void SyncFolder(const fs::path& folder) {
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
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

JsonFileStore::JsonFileStore(std::filesystem::path file) : _file(std::move(file)) {}

void JsonFileStore::Load() {
    _data = json::object();
    _reportedKeys.clear();
    _fileTrusted = false;
    json loaded;
    const ReadResult main = ReadObject(_file, loaded);
    if (main == ReadResult::Ok) {
        _data = std::move(loaded);
        _fileTrusted = true;
        return;
    }
    const fs::path backup = WithSuffix(_file, ".bak");
    const ReadResult fromBackup = ReadObject(backup, loaded);
    if (fromBackup == ReadResult::Ok) {
        _data = std::move(loaded);
        ENG_LOG_WARN("{}: using the backup {}", _file.string(), backup.string());
    } else if (main == ReadResult::Bad || fromBackup == ReadResult::Bad) {
        ENG_LOG_WARN("{}: no good copy left, starting from defaults", _file.string());
    }
}

bool JsonFileStore::Save() {
    // Invalid UTF-8 in a string would make the writer throw; it is replaced instead.
    const std::string text = _data.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
    const fs::path temp = WithSuffix(_file, ".tmp");
    std::error_code ec;
    std::string problem;
    if (!WriteDurably(temp, text, problem)) {
        ENG_LOG_ERROR("{} not saved: writing {} failed: {}", _file.string(), temp.string(), problem);
        fs::remove(temp, ec);
        return false;
    }
    if (_fileTrusted) {
        const fs::path backup = WithSuffix(_file, ".bak");
        fs::rename(_file, backup, ec);
        if (ec && ec != std::errc::no_such_file_or_directory)
            ENG_LOG_WARN("{}: the previous copy could not be kept as {}: {}", _file.string(), backup.string(),
                         ec.message());
    }
    fs::rename(temp, _file, ec);
    if (ec) {
        ENG_LOG_ERROR("{} not saved: renaming {} failed: {}", _file.string(), temp.string(), ec.message());
        fs::remove(temp, ec);
        return false;
    }
    SyncFolder(_file.parent_path());
    _fileTrusted = true;
    return true;
}

bool JsonFileStore::Has(const std::string& key) const { return _data.contains(key); }

std::int32_t JsonFileStore::GetInt(const std::string& key, std::int32_t def) const {
    const auto it = _data.find(key);
    if (it == _data.end()) return def;
    constexpr auto low = std::numeric_limits<std::int32_t>::min();
    constexpr auto high = std::numeric_limits<std::int32_t>::max();
    if (it->is_number_unsigned()) {
        if (const auto v = it->get<std::uint64_t>(); v <= static_cast<std::uint64_t>(high))
            return static_cast<std::int32_t>(v);
    } else if (it->is_number_integer()) {
        if (const auto v = it->get<std::int64_t>(); v >= low && v <= high) return static_cast<std::int32_t>(v);
    }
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

void JsonFileStore::ReportWrongType(const std::string& key, const nlohmann::json& value,
                                    const char* expected) const {
    if (!_reportedKeys.insert(key).second) return;
    ENG_LOG_WARN("{}: key \"{}\" holds {}, expected {}; using the default", _file.string(), key, Describe(value),
                 expected);
}

} // namespace eng
