#include "game/level/SnapToPixel.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/level/PixelCamera.h"

namespace game {

void SnapToPixel::Start() {
    cam = GetComponentInChildren<PixelCamera>();
    d = cam && cam->pixelsPerUnit > 0 ? 1.0f / static_cast<float>(cam->pixelsPerUnit) : 0.0f;
}

void SnapToPixel::LateUpdate() {
    PixelCamera* camera = cam.Get();
    if (!camera) return;
    glm::vec3 p = transform()->position();
    // fmod keeps the dividend's sign: positive coordinates move down, negative ones up to zero.
    if (d > 0.0f) {
        p.x -= std::fmod(p.x, d);
        p.y -= std::fmod(p.y, d);
    }
    camera->transform()->SetPosition(p);
}

} // namespace game
