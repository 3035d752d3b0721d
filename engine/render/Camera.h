#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/data/Color.h"

namespace eng {

// A part of the screen in fractions of its size, from the lower left corner.
struct ViewportRect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 1.0f;
    float height = 1.0f;
    bool operator==(const ViewportRect&) const = default;
};

// An orthographic camera looking down the z axis from its object's position.
class Camera : public Component {
    ENG_COMPONENT(Camera)

public:
    void Reflect(FieldVisitor& f) override;

    // The first enabled camera in the loaded scenes, the active scene before the persistent
    // one; none when there is no camera.
    static Camera* main();

    // Half the visible height, in world units.
    float orthographicSize = 5.0f;
    ViewportRect rect;
    Color backgroundColor{0.0f, 0.0f, 0.0f, 1.0f};
    // A low-resolution image the world is drawn into and then enlarged by a whole factor onto
    // the viewport (set every frame by a pixel camera). Scale 0: no such image, the world is
    // drawn at screen resolution.
    glm::ivec2 pixelTargetSize{0, 0};
    int pixelTargetScale = 0;
};

} // namespace eng
