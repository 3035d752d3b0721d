#include "engine/services/ServiceSettings.h"

#include <fstream>
#include <sstream>

#include "engine/core/Log.h"

namespace eng {

namespace {

using nlohmann::json;

// The object under key, or null. Anything else there is logged by its path.
const json* ChildObject(const json& parent, const char* key, std::string_view source, const std::string& path) {
    // The returned pointer refers into parent, so it lives only as long as the parsed document
    // does.
    const auto it = parent.find(key);
    if (it == parent.end()) return nullptr;
    if (it->is_object()) return &*it;
    ENG_LOG_ERROR("{}: {}.{} is not an object; ignored", source, path, key);
    return nullptr;
}

// Values stay out of the log: some of them are keys.
void ReadText(const json& parent, const char* key, std::string& out, std::string_view source, const std::string& path) {
    const auto it = parent.find(key);
    if (it == parent.end()) return;
    if (it->is_string())
        out = it->get<std::string>();
    else
        ENG_LOG_ERROR("{}: {}.{} is not a text; ignored", source, path, key);
}

// Returns false only for a value of the wrong type. An absent key counts as success and leaves the
// default in out.
bool ReadSeconds(const json& parent, const char* key, float& out, std::string_view source, const std::string& path) {
    const auto it = parent.find(key);
    if (it == parent.end()) return true;
    if (it->is_number()) {
        out = it->get<float>();
        return true;
    }
    ENG_LOG_ERROR("{}: {}.{} is not a number of seconds; placement ignored", source, path, key);
    return false;
}

} // namespace

ServiceSettings ServiceSettings::FromJson(const json& project, std::string_view source) {
    ServiceSettings settings;
    if (const json* webLink = project.is_object() ? ChildObject(project, "webLink", source, "project") : nullptr)
        ReadText(*webLink, "url", settings.webLinkUrl, source, "webLink");
    const json* services = project.is_object() ? ChildObject(project, "services", source, "project") : nullptr;
    // The web link has been read by now, so it is kept even when the services are absent.
    if (!services) {
        ENG_LOG_WARN("{}: no \"services\" settings; the services run without identifiers", source);
        return settings;
    }
    if (const json* ads = ChildObject(*services, "ads", source, "services")) {
        ReadText(*ads, "gameId", settings.adsGameId, source, "services.ads");
        ReadText(*ads, "iPhoneGameId", settings.adsIPhoneGameId, source, "services.ads");
        if (const json* placements = ChildObject(*ads, "placements", source, "services.ads")) {
            for (const auto& [name, entry] : placements->items()) {
                const std::string path = "services.ads.placements." + name;
                if (!entry.is_object()) {
                    ENG_LOG_ERROR("{}: {} is not an object; ignored", source, path);
                    continue;
                }
                AdPlacement placement;
                // Either value being wrong drops the whole placement. An entry with just
                // "seconds": 5 is accepted and keeps skippableAfter at -1, so it can never be
                // skipped.
                if (ReadSeconds(entry, "seconds", placement.seconds, source, path) &&
                    ReadSeconds(entry, "skippableAfter", placement.skippableAfter, source, path))
                    settings.adPlacements[name] = placement;
            }
        }
    }
    if (const json* remote = ChildObject(*services, "remoteConfig", source, "services")) {
        ReadText(*remote, "file", settings.remoteConfigFile, source, "services.remoteConfig");
        if (const json* defaults = ChildObject(*remote, "defaults", source, "services.remoteConfig"))
            settings.remoteConfigDefaults = *defaults;
    }
    if (const json* analytics = ChildObject(*services, "analytics", source, "services"))
        ReadText(*analytics, "apiKey", settings.analyticsApiKey, source, "services.analytics");
    return settings;
}

ServiceSettings ServiceSettings::FromFile(const std::filesystem::path& projectFile) {
    const std::string source = projectFile.generic_string();
    std::ifstream in(projectFile, std::ios::binary);
    if (!in) {
        ENG_LOG_ERROR("{}: cannot open the project file; the services run without identifiers", source);
        return {};
    }
    std::stringstream text;
    text << in.rdbuf();
    // The false argument turns exceptions off: malformed text, an empty file included, gives a
    // discarded value that is tested next.
    const json project = json::parse(text.str(), nullptr, false);
    if (project.is_discarded()) {
        ENG_LOG_ERROR("{}: not valid JSON; the services run without identifiers", source);
        return {};
    }
    return FromJson(project, source);
}

} // namespace eng
