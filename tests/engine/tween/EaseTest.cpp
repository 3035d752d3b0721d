#include <gtest/gtest.h>

#include <cmath>

#include "engine/tween/Ease.h"

using namespace eng;

TEST(Ease, Evaluate_KnownPoints) {
    struct Case {
        Ease ease;
        float t;
        float expected;
    };
    const float halfSqrt2 = std::sqrt(2.0f) / 2.0f;
    const Case cases[] = {
        {Ease::Linear, 0.25f, 0.25f},     {Ease::Linear, 0.5f, 0.5f},          {Ease::Linear, 0.9f, 0.9f},
        {Ease::OutSine, 0.5f, halfSqrt2}, {Ease::OutSine, 1.0f / 3.0f, 0.5f},  {Ease::OutSine, 0.9f, 0.987688f},
        {Ease::OutQuad, 0.5f, 0.75f},     {Ease::OutQuad, 0.25f, 0.4375f},     {Ease::OutQuad, 0.9f, 0.99f},
        {Ease::InQuad, 0.5f, 0.25f},      {Ease::InQuad, 0.9f, 0.81f},         {Ease::InSine, 0.5f, 1.0f - halfSqrt2},
        {Ease::InOutSine, 0.5f, 0.5f},    {Ease::InOutSine, 0.25f, 0.146447f}, {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InOutQuad, 0.75f, 0.875f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "ease " << static_cast<int>(c.ease) << " t " << c.t);
        EXPECT_NEAR(EvaluateEase(c.ease, c.t), c.expected, 1e-5f);
    }
}

TEST(Ease, Evaluate_EndsAreExactAndOutOfRangeIsClamped) {
    for (Ease ease :
         {Ease::Linear, Ease::InSine, Ease::OutSine, Ease::InOutSine, Ease::InQuad, Ease::OutQuad, Ease::InOutQuad}) {
        SCOPED_TRACE(static_cast<int>(ease));
        EXPECT_EQ(EvaluateEase(ease, 0.0f), 0.0f);
        EXPECT_EQ(EvaluateEase(ease, 1.0f), 1.0f);
        EXPECT_EQ(EvaluateEase(ease, -0.5f), 0.0f);
        EXPECT_EQ(EvaluateEase(ease, 1.5f), 1.0f);
        float last = 0.0f;
        for (int i = 1; i <= 100; ++i) {
            const float v = EvaluateEase(ease, i / 100.0f);
            EXPECT_GE(v, last) << "eases never run backwards";
            last = v;
        }
    }
}
