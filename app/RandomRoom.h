#pragma once

#include <cstdint>
#include <functional>

#include <nlohmann/json.hpp>

namespace app {

// A Tiled map of a small room made from a stream of choices: both floors, holes, walls, lava and
// every kind of object the game has, placed and linked at random. `next(n)` answers a choice
// among n (a seeded generator, or a fuzzer's bytes).
nlohmann::json RandomRoom(const std::function<std::uint32_t(std::uint32_t)>& next);

// The same from a seed.
nlohmann::json RandomRoom(std::uint32_t seed);

} // namespace app
