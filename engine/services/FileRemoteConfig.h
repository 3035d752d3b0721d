#pragma once

#include <filesystem>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/services/RemoteConfigService.h"

namespace eng {

// The remote configuration the game ships with: the "server" is a JSON file holding one object
// of settings. A fetch that reads it reports Remote and keeps a copy in the data folder; when it
// cannot be read the copy is used (Cached); failing both, only the built-in defaults (Default).
// Values read from a file lie over the defaults.
class FileRemoteConfig : public RemoteConfigService {
public:
    static constexpr const char* kCacheFileName = "remote-config-cache.json";

    // An empty remoteFile means there is no server: fetches go to the cache straight away.
    explicit FileRemoteConfig(std::filesystem::path remoteFile, nlohmann::json defaults = nlohmann::json::object());

    // Reads now and tells the subscribers.
    ConfigOrigin Fetch();
    // Fetches on the next Update, as a real service answers a while after start.
    void FetchOnNextUpdate() { _fetchPending = true; }
    void Update(float unscaledDeltaTime) override;

    bool HasKey(const std::string& key) const override;
    std::int32_t GetInt(const std::string& key, std::int32_t def = 0) const override;

    // Of the last fetch; Default before any.
    ConfigOrigin Origin() const { return _origin; }
    static std::filesystem::path CacheFile();

private:
    void WriteCache(const nlohmann::json& settings) const;

    std::filesystem::path _remoteFile;
    nlohmann::json _defaults;
    nlohmann::json _values;
    ConfigOrigin _origin = ConfigOrigin::Default;
    bool _fetchPending = false;
    // Keys already reported as not integers since the last fetch.
    mutable std::set<std::string> _reported;
};

} // namespace eng
