#pragma once

#include <optional>
#include <string>

namespace app {

struct AnalyticsCommandOptions {
    std::optional<std::string> dataDir; // none: the game's data folder; an empty one is refused
};

// Prints the events of <data folder>/analytics.db as JSON lines, oldest first. The database is
// only read: none is created when there is none. Exit code 2 when it cannot be read or is not a
// regular file.
int RunAnalytics(const AnalyticsCommandOptions& options);

} // namespace app
