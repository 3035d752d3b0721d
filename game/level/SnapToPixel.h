#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace game {

class PixelCamera;

// On the rig that carries a pixel camera: puts the camera on the low-resolution image's pixel
// grid every frame, from the rig's own position, so the world does not shimmer as it moves.
class SnapToPixel : public eng::Component {
    ENG_COMPONENT(SnapToPixel)

public:
    void Start() override;
    void LateUpdate() override;

    eng::Ref<PixelCamera> cam;
    // One pixel in world units.
    float d = 0.0f;
};

} // namespace game
