#pragma once

#include <cstdint>
#include <random>

namespace eng {

// The engine's uniform random numbers; seed it for repeatable runs.
class Random {
public:
    static void InitState(uint32_t seed) { Engine().seed(seed); }
    // Integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    static int Range(int minInclusive, int maxExclusive);
    // Float in [minInclusive, maxInclusive].
    static float Range(float minInclusive, float maxInclusive);
    // Float in [0, 1].
    static float value() { return Range(0.0f, 1.0f); }

private:
    static std::mt19937& Engine();
};

} // namespace eng
