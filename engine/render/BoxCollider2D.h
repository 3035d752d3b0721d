#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace eng {

// A box around its object, in local units. A trigger box does not block.
class BoxCollider2D : public Component {
    ENG_COMPONENT(BoxCollider2D)

public:
    void Reflect(FieldVisitor& f) override;

    glm::vec2 size{1.0f, 1.0f};
    glm::vec2 offset{0.0f, 0.0f};
    bool isTrigger = false;
};

} // namespace eng
