#pragma once

#include <string>

namespace app {

struct AnalyticsCommandOptions {
    std::string dataDir;  // empty: the game's data folder
};

// Prints the events of <data folder>/analytics.db as JSON lines, oldest first. The database is
// only read: none is created when there is none. Exit code 2 when it cannot be read.
int RunAnalytics(const AnalyticsCommandOptions& options);

} // namespace app
