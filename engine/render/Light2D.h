#pragma once

#include "engine/core/Component.h"
#include "engine/data/Color.h"

namespace eng {

// The global 2D light: the world pass is tinted by its colour times its intensity. Each theme
// brings its own.
class Light2D : public Component {
    ENG_COMPONENT(Light2D)

public:
    void Reflect(FieldVisitor& f) override;

    Color color;
    float intensity = 1.0f;
};

} // namespace eng
