#include "engine/data/AnimationCurve.h"

#include <algorithm>

namespace eng {

AnimationCurve::AnimationCurve(std::initializer_list<Keyframe> keys) { SetKeys(keys); }

AnimationCurve AnimationCurve::Linear(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    return AnimationCurve{{timeStart, valueStart}, {timeEnd, valueEnd}};
}

AnimationCurve AnimationCurve::Constant(float timeStart, float timeEnd, float value) {
    return AnimationCurve{{timeStart, value}, {timeEnd, value}};
}

void AnimationCurve::AddKey(float time, float value) {
    auto at = std::upper_bound(_keys.begin(), _keys.end(), time, [](float t, const Keyframe& k) { return t < k.time; });
    _keys.insert(at, {time, value});
}

void AnimationCurve::SetKeys(std::vector<Keyframe> keys) {
    // A stable sort leaves keys of equal time in their given order, which decides the value on
    // each side of a jump.
    std::stable_sort(keys.begin(), keys.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
    _keys = std::move(keys);
}

float AnimationCurve::Evaluate(float time) const {
    if (_keys.empty()) return 0.0f;
    if (time <= _keys.front().time) return _keys.front().value;
    if (time >= _keys.back().time) return _keys.back().value;
    auto next =
        std::upper_bound(_keys.begin(), _keys.end(), time, [](float t, const Keyframe& k) { return t < k.time; });
    const Keyframe& b = *next;
    const Keyframe& a = *(next - 1);
    const float span = b.time - a.time;
    if (span <= 0.0f) return b.value;
    return a.value + (b.value - a.value) * ((time - a.time) / span);
}

} // namespace eng
