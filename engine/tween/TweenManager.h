#pragma once

namespace eng {

// Advances every running tween once per frame.
class TweenManager {
public:
    void Update(float dt, float unscaledDt);
    void KillAll();
};

} // namespace eng
