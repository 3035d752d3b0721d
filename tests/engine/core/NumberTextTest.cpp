#include "engine/core/NumberText.h"

#include <cmath>
#include <limits>
#include <string>

#include <gtest/gtest.h>

namespace eng {
namespace {

using Read = NumberText::Read;

// Read as from_chars reads, on every standard library: the whole text, nothing strtod adds.
TEST(NumberTextTest, ToDouble_ReadsTheWholeTextAsFromCharsWould) {
    const struct {
        const char* text;
        Read read;
        double value;
    } cases[] = {
        {"1.5", Read::Ok, 1.5},          {"-2", Read::Ok, -2.0},        {".25", Read::Ok, 0.25},
        {"1e3", Read::Ok, 1000.0},       {"0", Read::Ok, 0.0},          {"", Read::NotANumber, 0},
        {"-", Read::NotANumber, 0},      {" 1", Read::NotANumber, 0},   {"1 ", Read::NotANumber, 0},
        {"+1", Read::NotANumber, 0},     {"0x10", Read::NotANumber, 0}, {"-0x1p3", Read::NotANumber, 0},
        {"1.5x", Read::NotANumber, 0},   {"e5", Read::NotANumber, 0},   {"1e400", Read::OutOfRange, 0},
        {"-1e400", Read::OutOfRange, 0},
    };
    for (const auto& c : cases) {
        double out = 42.0;
        EXPECT_EQ(NumberText::ToDouble(c.text, out), c.read) << "'" << c.text << "'";
        EXPECT_EQ(out, c.read == Read::Ok ? c.value : 42.0) << "'" << c.text << "' sets the number only when read";
    }
    double out = 0.0;
    ASSERT_EQ(NumberText::ToDouble("inf", out), Read::Ok);
    EXPECT_TRUE(std::isinf(out));
    // A view into a longer text reads only its own characters.
    const std::string longer = "12345";
    ASSERT_EQ(NumberText::ToDouble(std::string_view(longer).substr(0, 2), out), Read::Ok);
    EXPECT_EQ(out, 12.0);
}

TEST(NumberTextTest, ToFloat_RefusesWhatAFloatCannotHold) {
    float out = 0.0f;
    EXPECT_TRUE(NumberText::ToFloat("3.25", out));
    EXPECT_EQ(out, 3.25f);
    EXPECT_FALSE(NumberText::ToFloat("1e39", out));
    EXPECT_FALSE(NumberText::ToFloat("x", out));
    EXPECT_EQ(out, 3.25f);
}

TEST(NumberTextTest, Shortest_ReadsBackAsExactlyTheSameFloat) {
    for (float value : {0.1f, 1.0f / 3.0f, -2.5f, 1e-7f, 3.4e38f, 0.0f, std::numeric_limits<float>::denorm_min()}) {
        const std::string text = NumberText::Shortest(value);
        float back = 0.0f;
        ASSERT_TRUE(NumberText::ToFloat(text, back)) << text;
        EXPECT_EQ(back, value) << text;
    }
    EXPECT_EQ(NumberText::Shortest(0.1f), "0.1");
}

} // namespace
} // namespace eng
