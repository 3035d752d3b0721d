/*
 * Shifts a transform's position by a direction times an amount, along +x by default; a null
 * transform is ignored.
 */
#include "game/grid/MoveControlManager.h"

#include "engine/core/Transform.h"

namespace game {

void MoveControlManager::Move(eng::Transform* trans, float speed) { Move(trans, {1.0f, 0.0f, 0.0f}, speed); }

void MoveControlManager::Move(eng::Transform* trans, glm::vec3 dir, float speed) {
    if (trans) trans->SetPosition(trans->position() + dir * speed);
}

} // namespace game
