#pragma once

#include <optional>
#include <string>

namespace app {

struct SimulateOptions {
    std::string map;    // a .tmj file
    std::string swipes; // "R,D,L,U"
    bool json = false;
    // None: a fresh temporary folder, so real progress is never touched. An empty one is refused.
    std::optional<std::string> dataDir;
};

// Plays a map headless: one line per swipe, then a summary. Exit code 2 for bad input, 3 when
// the progress could not be saved.
int RunSimulate(const SimulateOptions& options);

} // namespace app
