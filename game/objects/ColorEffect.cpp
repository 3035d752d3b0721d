/*
 * Draws two distinct indices into colors and hands both entries to the particle system.
 */
#include "game/objects/ColorEffect.h"

#include "engine/core/Random.h"
#include "engine/data/FieldVisitor.h"

namespace game {

void ColorEffect::Reflect(eng::FieldVisitor& f) {
    f("effect", effect);
    f("colors", colors);
}

void ColorEffect::Awake() {
    const int n = static_cast<int>(colors.size());
    // With one entry the redraw below could never find a different index.
    if (n < 2 || !effect) return;
    const int a = eng::Random::Range(0, n);
    int c = eng::Random::Range(0, n);
    while (c == a) c = eng::Random::Range(0, n);
    effect->SetStartColor(colors[a], colors[c]);
}

} // namespace game
