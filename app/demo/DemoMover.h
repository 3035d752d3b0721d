#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Component.h"

namespace demo {

// Slides its object to `target` with a tween and says when it arrives: shows tweens at work.
class DemoMover : public eng::Component {
    ENG_COMPONENT(DemoMover)

public:
    void Reflect(eng::FieldVisitor& f) override;
    void Start() override;

    glm::vec3 target{0.0f};
    float duration = 1.0f;
};

} // namespace demo
