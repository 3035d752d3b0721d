#include "engine/data/AnimationCurve.h"
#include "engine/data/Color.h"
#include "engine/data/JsonUtil.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

using eng::AnimationCurve;
using eng::Color;

TEST(AnimationCurve, Evaluate_IsLinearBetweenKeysAndFlatOutside) {
    const AnimationCurve curve{{1.0f, 10.0f}, {0.0f, 0.0f}, {2.0f, 10.0f}, {3.0f, -2.0f}}; // any order
    const struct {
        float time;
        float value;
    } cases[] = {{-5.0f, 0.0f}, {0.0f, 0.0f}, {0.25f, 2.5f}, {1.0f, 10.0f},
                 {1.5f, 10.0f}, {2.5f, 4.0f}, {3.0f, -2.0f}, {9.0f, -2.0f}};
    for (const auto& c : cases) EXPECT_FLOAT_EQ(curve.Evaluate(c.time), c.value) << "t=" << c.time;
    EXPECT_EQ(AnimationCurve().Evaluate(1.0f), 0.0f);
    EXPECT_EQ(AnimationCurve::Constant(0.0f, 1.0f, 4.0f).Evaluate(0.5f), 4.0f);
    // A step: two keys at one time.
    AnimationCurve step = AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 0.0f);
    step.AddKey(1.0f, 5.0f);
    step.AddKey(2.0f, 5.0f);
    EXPECT_FLOAT_EQ(step.Evaluate(0.999f), 0.0f);
    EXPECT_FLOAT_EQ(step.Evaluate(1.5f), 5.0f);
}

TEST(Color, Hex_ParsesSixAndEightDigitsAndRefusesTheRest) {
    Color c;
    ASSERT_TRUE(Color::ParseHex("#FF8000", c));
    EXPECT_EQ(c, Color(1.0f, 128.0f / 255.0f, 0.0f, 1.0f));
    ASSERT_TRUE(Color::ParseHex("#00000080", c));
    EXPECT_FLOAT_EQ(c.a, 128.0f / 255.0f);
    for (const char* bad : {"FF8000", "#FF80", "#FF80001", "#GG8000", ""}) EXPECT_FALSE(Color::ParseHex(bad, c)) << bad;
    // A colour is written only when hex can hold it exactly: 0.5 * 255 is 127.5, so there is no
    // text for it, while 0.2 * 255 is 51, or 33 in hex.
    EXPECT_EQ(Color(1.0f, 0.5f, 0.0f, 1.0f).ToHex(), "") << "0.5 is no whole step of 1/255";
    EXPECT_EQ(Color(1.0f, 0.0f, 0.2f, 1.0f).ToHex(), "#ff0033ff");
}

TEST(Rotation, ReadsDegreesEulerAndQuaternionAndWritesBackTheSameTurn) {
    using nlohmann::json;
    const glm::vec3 x(1.0f, 0.0f, 0.0f);
    // A lone number is degrees about z, three are Euler degrees, and four are a quaternion with w
    // last.
    const struct {
        json written;
        glm::vec3 xAxisTurnsTo;
    } cases[] = {
        {90, {0.0f, 1.0f, 0.0f}},
        {json::array({0, 0, -90}), {0.0f, -1.0f, 0.0f}},
        {json::array({0, 90, 0}), {0.0f, 0.0f, -1.0f}},
        {json::array({0, 0, 0.70710678, 0.70710678}), {0.0f, 1.0f, 0.0f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.written.dump());
        glm::quat q;
        ASSERT_TRUE(eng::ReadRotation(c.written, q));
        const glm::vec3 turned = q * x;
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(turned[i], c.xAxisTurnsTo[i], 1e-5f);
        glm::quat back;
        ASSERT_TRUE(eng::ReadRotation(eng::RotationJson(q), back));
        // A quaternion and its negative describe the same turn, so the sign of the dot product is
        // ignored.
        EXPECT_NEAR(std::abs(glm::dot(q, back)), 1.0f, 1e-6f);
    }
    glm::quat q;
    // Refused in turn: a number in quotes, a wrong count, a quaternion of zero length that gives
    // no direction, and a number too large for a float.
    for (const json& bad : {json("90"), json::array({1, 2}), json::array({0, 0, 0, 0}), json(1e300)})
        EXPECT_FALSE(eng::ReadRotation(bad, q)) << bad.dump();
    EXPECT_EQ(eng::RotationJson(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1))).get<double>(), 90.0)
        << "a flat turn is written as plain degrees";
}

} // namespace
