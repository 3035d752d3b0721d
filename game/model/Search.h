#pragma once

#include <cstdint>
#include <vector>

#include "game/model/RoomModel.h"

namespace model {

// Breadth-first search over a room's rest states for the fewest swipes to the exit (with
// `allCoins`, with every coin taken). A death or a figure sent out of the room is a dead end.
struct SearchResult {
    enum class Outcome { Solved, Unsolvable, StateLimit, MemoryLimit };
    Outcome outcome = Outcome::Unsolvable;
    std::vector<Dir> swipes;
    // The figure's cell after each swipe, the start first (the last where it went out).
    struct Stop {
        int x = 0, y = 0, floor = 0;
    };
    std::vector<Stop> stops;
    std::int64_t states = 0;
    std::size_t bytesPerState = 0; // what the search keeps per state, its table included
};

// `maxBytes` bounds what the search holds; past it, or past `maxStates`, the search ends and
// says which.
// With `exhaustive`, the exit ends no search: every state the room can reach is counted.
SearchResult Search(const Room& room, bool allCoins, std::int64_t maxStates, std::size_t maxBytes,
                    bool exhaustive = false);

} // namespace model
