#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/services/LocalAdsService.h"

namespace eng {

// The "services" object of assets/project.json: identifiers and keys of the platform services
// (build settings, never written to a log) and how the local stand-ins behave; and the address
// of the game's web page.
//
//   "services": {
//     "ads": { "gameId": "...", "iPhoneGameId": "...",
//              "placements": { "video": { "seconds": 5, "skippableAfter": 2 } } },
//     "remoteConfig": { "file": "remote-config.json", "defaults": { "Key": 3 } },
//     "analytics": { "apiKey": "..." }
//   },
//   "webLink": { "url": "https://..." }
struct ServiceSettings {
    // The ads service's game identifier for every build but the iPhone's, and the iPhone's.
    std::string adsGameId;
    std::string adsIPhoneGameId;
    std::map<std::string, AdPlacement> adPlacements;
    // The local remote configuration's "server", relative to the asset folder; empty for none.
    std::string remoteConfigFile;
    nlohmann::json remoteConfigDefaults = nlohmann::json::object();
    std::string analyticsApiKey;
    // The page the menus' web link opens; empty when none is set.
    std::string webLinkUrl;

    // Problems are logged with `source` and the key path; what can be read is kept.
    static ServiceSettings FromJson(const nlohmann::json& project, std::string_view source);
    static ServiceSettings FromFile(const std::filesystem::path& projectFile);
};

} // namespace eng
