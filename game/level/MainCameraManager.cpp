/*
 * Saves the camera's position in Awake for RestPosition, which before that would use the origin.
 */
#include "game/level/MainCameraManager.h"

#include "engine/core/Transform.h"

namespace game {

void MainCameraManager::Awake() {
    _instance = this;
    _originalPosition = transform()->position();
}

void MainCameraManager::RestPosition() { transform()->SetPosition(_originalPosition); }

} // namespace game
