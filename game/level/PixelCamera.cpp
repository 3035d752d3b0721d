#include "game/level/PixelCamera.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/FieldVisitor.h"
#include "engine/input/Screen.h"

namespace game {

void PixelCamera::Reflect(eng::FieldVisitor& f) {
    f("referenceHeight", referenceHeight);
    f("pixelsPerUnit", pixelsPerUnit);
}

void PixelCamera::Awake() { cam = GetComponent<eng::Camera>(); }

void PixelCamera::Update(float /*dt*/) {
    if (referenceHeight <= 0 || pixelsPerUnit <= 0) {
        if (!_badSettingsLogged)
            ENG_LOG_ERROR("PixelCamera on '{}': referenceHeight {} and pixelsPerUnit {} must be positive",
                          gameObject()->Name(), referenceHeight, pixelsPerUnit);
        _badSettingsLogged = true;
        return;
    }
    const int screenWidth = eng::Screen::width();
    const int screenHeight = eng::Screen::height();
    // A minimised window has no size; keep last frame's values.
    if (screenWidth <= 0 || screenHeight <= 0) return;

    renderHeight = referenceHeight;
    // Half the image in whole pixels; RoomFraming picks an even height where one gives its factor.
    const int halfHeight = renderHeight / 2;
    if (eng::Camera* camera = cam.Get())
        camera->orthographicSize = static_cast<float>(halfHeight) / static_cast<float>(pixelsPerUnit);
    // A screen lower than the image shows it unscaled, cropped top and bottom, rather than
    // dividing by a factor of 0.
    _scale = std::max(screenHeight / renderHeight, 1);
    actualHeight = renderHeight * _scale;
    renderWidth = screenWidth / _scale;
    actualWidth = renderWidth * _scale;

    if (eng::Camera* camera = cam.Get()) {
        camera->pixelTargetSize = {renderWidth, renderHeight};
        camera->pixelTargetScale = _scale;
        eng::ViewportRect& rect = camera->rect;
        rect.width = static_cast<float>(actualWidth) / static_cast<float>(screenWidth);
        rect.height = static_cast<float>(actualHeight) / static_cast<float>(screenHeight);
        rect.x = (1.0f - rect.width) * 0.5f;
        rect.y = (1.0f - rect.height) * 0.5f;
    }
}

} // namespace game
