#include "game/level/PlayerSpawn.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/data/FieldVisitor.h"
#include "engine/data/Template.h"
#include "engine/data/TemplateAsset.h"
#include "engine/tween/Tweens.h"
#include "game/core/DebugHelper.h"
#include "game/grid/PlayerMovement.h"

namespace game {

void PlayerSpawn::Reflect(eng::FieldVisitor& f) {
    f("oPlayer", oPlayer);
    f("walkToPoint", walkToPoint);
}

eng::GameObject* PlayerSpawn::Initialize(float _entranceDur) {
    if (!oPlayer) {
        DebugHelper::Error("oPlayer is null", gameObject());
        return nullptr;
    }
    eng::GameObject* player = eng::Instantiate(*oPlayer);
    if (!player) return nullptr;
    const glm::vec3 at = transform()->position();
    // Only x and y come from the spawner; z is forced to 0 and the rotation to identity, whatever
    // the template holds.
    player->transform()->SetPosition({at.x, at.y, 0.0f});
    player->transform()->SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    _entranceDuration = _entranceDur;
    if (walkToPoint) WalkIn(player);
    return player;
}

void PlayerSpawn::WalkIn(eng::GameObject* playerGOJ) {
    if (!playerGOJ) return;
    if (PlayerMovement* movement = playerGOJ->GetComponent<PlayerMovement>()) {
        movement->CanMove = false;
        movement->StartRoutine("WalkIn", _entranceDuration);
    }
    if (walkToPoint) _moveTween = eng::DOMove(playerGOJ->transform(), walkToPoint->position(), _entranceDuration);
}

void PlayerSpawn::Dispose() { _moveTween.Kill(); }

} // namespace game
