#pragma once

#include <cstdint>
#include <string>

namespace app {

struct SolveOptions {
    std::string map; // a .tmj file
    bool json = false;
    bool coins = false; // the exit with every coin
    std::int64_t maxStates = 1000000;
    std::string writeHint; // a hint data file to write from the solution
};

// Finds the fewest swipes through a map: exit code 0 solved, 1 unsolvable or past the state
// limit, 2 bad input (or a solution that did not replay: never a success).
int RunSolve(const SolveOptions& options);

} // namespace app
