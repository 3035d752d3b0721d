/*
 * Computes easing curves with closed formulas, after the two early returns have pinned both ends.
 */
#include "engine/tween/Ease.h"

#include <cmath>
#include <numbers>

namespace eng {

float EvaluateEase(Ease ease, float t) {
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    constexpr float pi = std::numbers::pi_v<float>;
    switch (ease) {
    case Ease::Linear: return t;
    case Ease::InSine: return 1.0f - std::cos(t * pi * 0.5f);
    case Ease::OutSine: return std::sin(t * pi * 0.5f);
    case Ease::InOutSine: return 0.5f * (1.0f - std::cos(t * pi));
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return t * (2.0f - t);
    case Ease::InOutQuad: {
        if (t < 0.5f) return 2.0f * t * t;
        // The second half mirrors the first: t = 0.75 gives u = 0.5 and 0.875, and both halves
        // meet at 0.5.
        const float u = 2.0f - 2.0f * t;
        return 1.0f - 0.5f * u * u;
    }
    }
    return t;
}

} // namespace eng
