#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Camera.h"

namespace game {

// Makes its camera draw the world at a fixed low pixel height and enlarge it by a whole factor
// with nearest-pixel filtering, centred on the screen. The sizes are worked out every frame
// from the screen; the renderer reads them to size its low-resolution target.
class PixelCamera : public eng::Component {
    ENG_COMPONENT(PixelCamera)

public:
    void Reflect(eng::FieldVisitor& f) override;
    void Awake() override;
    void Update(float dt) override;

    int referenceHeight = 180;
    int pixelsPerUnit = 32;
    // Computed every frame: the low-resolution image and its enlarged size on screen, in pixels.
    int renderWidth = 0;
    int renderHeight = 0;
    int actualWidth = 0;
    int actualHeight = 0;
    eng::Ref<eng::Camera> cam;

    // The whole factor the image is enlarged by.
    int scale() const { return _scale; }

private:
    int _scale = 1;
    bool _badSettingsLogged = false;
};

} // namespace game
