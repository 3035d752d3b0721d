#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace eng {

// A second layout for its RectTransform, used while the screen is taller than wide: one
// template serves a phone held upright and a landscape screen, and a rotation or a resize
// switches between them.
class PortraitRect : public Component {
    ENG_COMPONENT(PortraitRect)

public:
    void Reflect(FieldVisitor& f) override;
    void Awake() override;
    // Again, for fields set after creation.
    void Start() override;
    void Update(float dt) override;

    glm::vec2 anchorMin{0.5f};
    glm::vec2 anchorMax{0.5f};
    glm::vec2 pivot{0.5f};
    glm::vec2 anchoredPosition{0.0f};
    glm::vec2 sizeDelta{100.0f, 100.0f};

private:
    struct Layout {
        glm::vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    };
    void Apply();

    Layout _landscape{};
    bool _portrait = false;
};

} // namespace eng
