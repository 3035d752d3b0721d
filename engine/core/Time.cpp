/*
 * Resets and advances both clocks.
 */
#include "engine/core/Time.h"

namespace eng {

void Time::Reset() {
    _deltaTime = _unscaledDeltaTime = 0.0f;
    _time = _unscaledTime = 0.0;
    _timeScale = 1.0f;
    _frameCount = 0;
    _targetFrameRate = -1;
}

void Time::Advance(float unscaledDt) {
    _unscaledDeltaTime = unscaledDt;
    // At timeScale 0.5, a 0.02 s frame adds 0.01 s to game time.
    _deltaTime = unscaledDt * _timeScale;
    _unscaledTime += unscaledDt;
    _time += _deltaTime;
    ++_frameCount;
}

} // namespace eng
