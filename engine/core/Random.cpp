#include "engine/core/Random.h"

namespace eng {

std::mt19937& Random::Engine() {
    static std::mt19937 generator{std::random_device{}()};
    return generator;
}

// The generator's numbers are the same everywhere, the standard distributions are not (the
// browser's library maps them differently): the ranges are made here, so a seed plays alike on
// every build.
int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    const std::uint32_t span = static_cast<std::uint32_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    // Draws past the last whole multiple of the span are drawn again, so no value is favoured.
    const std::uint32_t limit = std::uint32_t(0xFFFFFFFFu) - std::uint32_t(0xFFFFFFFFu) % span;
    std::uint32_t draw = 0;
    do draw = static_cast<std::uint32_t>(Engine()());
    while (draw >= limit);
    return static_cast<int>(static_cast<std::int64_t>(minInclusive) + draw % span);
}

float Random::Range(float minInclusive, float maxInclusive) {
    if (maxInclusive <= minInclusive) return minInclusive;
    // 24 bits: every step a float between 0 and 1 can take, both ends included.
    const float unit = static_cast<float>(static_cast<std::uint32_t>(Engine()()) >> 8) / 16777215.0f;
    return minInclusive + (maxInclusive - minInclusive) * unit;
}

} // namespace eng
