#pragma once

namespace eng {

// How a tween's progress maps time in [0, 1] to value in [0, 1].
enum class Ease { Linear, InSine, OutSine, InOutSine, InQuad, OutQuad, InOutQuad };

// The eased value of t, which is clamped to [0, 1]; every ease maps 0 to 0 and 1 to 1 exactly.
float EvaluateEase(Ease ease, float t);

} // namespace eng
