/*
 * Sets a sprite's sorting order from its height once, at start, then destroys the whole object
 * when a timed routine ends.
 */
#include "game/objects/AnimationEffect.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/data/FieldVisitor.h"

namespace game {

void AnimationEffect::Reflect(eng::FieldVisitor& f) {
    f("duration", duration);
    f("sprite", sprite);
}

// Truncation goes toward zero: y = 2.7 gives -15, y = -1.3 gives 15, and everything between -1 and
// 1 shares 5.
int AnimationEffect::OrderForHeight(float y) {
    // NaN would pass through the clamp, and converting it to int is undefined.
    if (std::isnan(y)) return 5;
    // In double and clamped, so a far-off object cannot overflow the order number.
    const double order = 5.0 - 10.0 * std::trunc(static_cast<double>(y));
    return static_cast<int>(std::clamp(order, static_cast<double>(std::numeric_limits<int>::min()),
                                       static_cast<double>(std::numeric_limits<int>::max())));
}

void AnimationEffect::Start() {
    if (sprite) sprite->sortingOrder = OrderForHeight(transform()->position().y);
    StartRoutine(DestroyAfter(duration));
}

eng::Routine AnimationEffect::DestroyAfter(float seconds) {
    co_await eng::WaitForSeconds{seconds};
    eng::Destroy(gameObject());
}

} // namespace game
