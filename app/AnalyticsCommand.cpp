#include "app/AnalyticsCommand.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/DataDirOption.h"
#include "engine/services/SqliteAnalyticsStore.h"
#include "engine/storage/DataFolder.h"

namespace app {

namespace {

namespace fs = std::filesystem;
using eng::SqliteAnalyticsStore;

nlohmann::ordered_json EventJson(const SqliteAnalyticsStore::StoredEvent& event) {
    // Starting from object() makes an event without parameters print {} and not null.
    nlohmann::ordered_json parameters = nlohmann::ordered_json::object();
    for (const auto& [name, value] : event.parameters) parameters[name] = value;
    return {{"id", event.id}, {"recordedAtMs", event.recordedAtMs}, {"name", event.name}, {"parameters", parameters}};
}

} // namespace

int RunAnalytics(const AnalyticsCommandOptions& options) {
    if (EmptyDataDir("analytics", options.dataDir)) return 2;
    const fs::path folder = options.dataDir ? fs::path(*options.dataDir) : eng::DataFolder::Path();
    const fs::path file = folder / SqliteAnalyticsStore::kFileName;

    std::error_code ec;
    const bool exists = fs::exists(file, ec);
    if (ec) {
        std::fprintf(stderr, "analytics: %s: %s\n", file.c_str(), ec.message().c_str());
        return 2;
    }
    if (!exists) {
        std::fprintf(stderr, "analytics: no events recorded in %s\n", folder.c_str());
        return 0;
    }

    std::vector<SqliteAnalyticsStore::StoredEvent> events;
    std::string error;
    if (!SqliteAnalyticsStore::ReadEvents(file, events, error)) {
        std::fprintf(stderr, "analytics: %s\n", error.c_str());
        return 2;
    }
    for (const auto& event : events) {
        // Text that is not UTF-8 cannot go into JSON as it is; it must not stop the listing.
        const std::string line = EventJson(event).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        std::fprintf(stdout, "%s\n", line.c_str());
    }
    // A listing cut short (a full disk, a closed pipe) must not look complete.
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        std::fprintf(stderr, "analytics: cannot write the events: %s\n", std::strerror(errno));
        return 2;
    }
    return 0;
}

} // namespace app
