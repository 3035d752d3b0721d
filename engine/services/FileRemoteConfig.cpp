#include "engine/services/FileRemoteConfig.h"

#include <limits>
#include <optional>
#include <utility>

#include "engine/core/Log.h"
#include "engine/data/JsonUtil.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/JsonFileStore.h"

namespace eng {

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

enum class ReadResult { Ok, Missing, Bad };

// A settings file must hold one JSON object; anything else is logged and not used.
ReadResult ReadSettings(const fs::path& file, json& out) {
    std::string text, error;
    const FileReadResult read = ReadRegularFile(file, kMaxDataBytes, text, error, file.string());
    // A missing file is an ordinary case and returns without a log line. out is written only on
    // Ok, so a caller can try another file with the same variable.
    if (read == FileReadResult::Missing) return ReadResult::Missing;
    json parsed;
    if (read != FileReadResult::Ok || !ParseJson(text, parsed, error, file.string())) {
        ENG_LOG_ERROR("Remote config: {}; not used", error);
        return ReadResult::Bad;
    }
    if (!parsed.is_object()) {
        ENG_LOG_ERROR("Remote config: {} does not hold a JSON object of settings; not used", file.string());
        return ReadResult::Bad;
    }
    out = std::move(parsed);
    return ReadResult::Ok;
}

std::optional<std::int32_t> AsInt32(const json& value) {
    constexpr auto low = std::numeric_limits<std::int32_t>::min();
    constexpr auto high = std::numeric_limits<std::int32_t>::max();
    // Unsigned values must be tested first, because is_number_integer is true for them too. Read
    // as signed, 18446744073709551615 would turn into -1 and pass the range check. Floating-point
    // numbers match neither branch, so 3.0 is refused.
    if (value.is_number_unsigned()) {
        const auto v = value.get<std::uint64_t>();
        if (v <= static_cast<std::uint64_t>(high)) return static_cast<std::int32_t>(v);
    } else if (value.is_number_integer()) {
        const auto v = value.get<std::int64_t>();
        if (v >= low && v <= high) return static_cast<std::int32_t>(v);
    }
    return std::nullopt;
}

} // namespace

FileRemoteConfig::FileRemoteConfig(fs::path remoteFile, json defaults)
    : _remoteFile(std::move(remoteFile)),
      _defaults(defaults.is_object() ? std::move(defaults) : json::object()),
      _values(_defaults) {}

fs::path FileRemoteConfig::CacheFile() { return DataFolder::Path() / kCacheFileName; }

ConfigOrigin FileRemoteConfig::Fetch() {
    // Cleared first, so a handler that asks for another fetch during the notification still gets
    // it on the next Update.
    _fetchPending = false;
    json settings;
    if (!_remoteFile.empty() && ReadSettings(_remoteFile, settings) == ReadResult::Ok) {
        _origin = ConfigOrigin::Remote;
        WriteCache(settings);
    } else if (ReadSettings(CacheFile(), settings) == ReadResult::Ok) {
        _origin = ConfigOrigin::Cached;
    } else {
        _origin = ConfigOrigin::Default;
        settings = json::object();
    }
    // Starting again from the defaults drops keys that the new file no longer has. Defaults {a: 1,
    // b: 2} under a file {b: 5} give a = 1, b = 5.
    _values = _defaults;
    _values.update(settings);
    _reported.clear();
    NotifyFetchCompleted({_origin});
    return _origin;
}

void FileRemoteConfig::Update(float /*unscaledDeltaTime*/) {
    if (_fetchPending) Fetch();
}

bool FileRemoteConfig::HasKey(const std::string& key) const { return _values.contains(key); }

std::int32_t FileRemoteConfig::GetInt(const std::string& key, std::int32_t def) const {
    const auto it = _values.find(key);
    if (it == _values.end()) return def;
    if (const auto value = AsInt32(*it)) return *value;
    // insert reports true only for a new key, so a getter called every frame warns once per fetch.
    if (_reported.insert(key).second)
        ENG_LOG_WARN("Remote config: \"{}\" does not hold a 32-bit integer; using {}", key, def);
    return def;
}

void FileRemoteConfig::WriteCache(const json& settings) const {
    JsonFileStore cache(CacheFile());
    for (const auto& [key, value] : settings.items()) cache.Set(key, value);
    cache.Save();
}

} // namespace eng
