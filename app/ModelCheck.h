#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace app {

struct ModelCheckResult {
    bool agreed = false;
    std::int64_t states = 0;       // rest states of the whole reachable graph
    std::int64_t comparisons = 0;  // (state, direction) pairs played on both sides
    double seconds = 0.0;
    std::string error;  // a disagreement: the map, the swipes to the state, the direction, both sides
};

// Walks every rest state the rules model reaches from a map's start and, for each state and each
// direction, plays the same swipe on the scene (restored to that state) and on the model; the two
// successors must be the same. Stops at the first disagreement, or past `maxStates`.
ModelCheckResult CheckModel(const std::string& mapPath, std::int64_t maxStates);

struct ModelCheckOptions {
    std::vector<std::string> maps;
    std::int64_t maxStates = 200000;
};

int RunModelCheck(const ModelCheckOptions& options);

} // namespace app
