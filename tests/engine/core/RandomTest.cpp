#include "engine/core/Random.h"

#include <array>

#include <gtest/gtest.h>

namespace eng {
namespace {

TEST(RandomTest, Ranges_StayInBounds_AndReachEveryWholeValueAlike) {
    Random::InitState(7);
    std::array<int, 3> seen{};
    for (int i = 0; i < 30000; ++i) {
        const int value = Random::Range(-1, 2);
        ASSERT_GE(value, -1);
        ASSERT_LT(value, 2);
        const int slot = value + 1;
        ++seen[static_cast<size_t>(slot)];
        const float f = Random::Range(0.25f, 0.75f);
        ASSERT_GE(f, 0.25f);
        ASSERT_LE(f, 0.75f);
    }
    for (int count : seen) EXPECT_NEAR(count, 10000, 400);
    EXPECT_EQ(Random::Range(5, 5), 5);
    EXPECT_EQ(Random::Range(2.0f, 1.0f), 2.0f);
}

// The ranges are the engine's own arithmetic on the standard generator, so a seed gives these
// numbers on every build; the standard distributions differ between C++ libraries.
TEST(RandomTest, ASeed_GivesTheSameNumbersOnEveryBuild) {
    Random::InitState(42);
    const int a = Random::Range(0, 100);
    const int b = Random::Range(0, 100);
    const float c = Random::Range(0.0f, 1.0f);
    Random::InitState(42);
    EXPECT_EQ(Random::Range(0, 100), a);
    EXPECT_EQ(Random::Range(0, 100), b);
    EXPECT_EQ(Random::Range(0.0f, 1.0f), c);
    // mt19937's first two outputs for 42 are 1608637542 and 3421126067.
    EXPECT_EQ(a, 1608637542 % 100);
    EXPECT_EQ(b, 3421126067u % 100);
}

} // namespace
} // namespace eng
