/*
 * Draws uniform numbers from one shared generator, seeded from the random device on first use.
 */
#include "engine/core/Random.h"

namespace eng {

std::mt19937& Random::Engine() {
    static std::mt19937 generator{std::random_device{}()};
    return generator;
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // This distribution includes both ends, hence the minus one: Range(0, 3) gives 0, 1 or 2.
    std::uniform_int_distribution<int> dist(minInclusive, maxExclusive - 1);
    return dist(Engine());
}

float Random::Range(float minInclusive, float maxInclusive) {
    if (maxInclusive <= minInclusive) return minInclusive;
    std::uniform_real_distribution<float> dist(minInclusive, maxInclusive);
    return dist(Engine());
}

} // namespace eng
