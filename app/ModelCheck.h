#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace app {

struct ModelCheckResult {
    bool agreed = false;
    bool limited = false;         // agreed on every state up to the limit; more were left
    std::int64_t states = 0;      // rest states of the whole reachable graph
    std::int64_t comparisons = 0; // (state, direction) pairs played on both sides
    // Swipes that sent the figure out of the room, past what a model state holds: not followed.
    std::int64_t leftTheRoom = 0;
    double seconds = 0.0;
    std::size_t packedBytes = 0; // of one state
    std::string error;           // a disagreement: the map, the swipes to the state, the direction, both sides
};

// Walks every rest state the rules model reaches from a map's start and, for each state and each
// direction, plays the same swipe on the scene (restored to that state) and on the model; the two
// successors must be the same. Stops at the first disagreement, or past `maxStates`.
ModelCheckResult CheckModel(const std::string& mapPath, std::int64_t maxStates);

struct ModelCheckOptions {
    std::vector<std::string> maps;
    std::int64_t maxStates = 200000;
    // Seeded random rooms, each walked up to `randomStates` states.
    int random = 0;
    std::uint32_t seed = 1;
    std::int64_t randomStates = 300;
    // Only write the random rooms into this folder (seed corpora), checking nothing.
    std::string writeRooms;
};

int RunModelCheck(const ModelCheckOptions& options);

} // namespace app
