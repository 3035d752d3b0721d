#include "game/objects/Exit.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/data/FieldVisitor.h"
#include "game/grid/PlayerMovement.h"
#include "game/level/Room.h"

namespace game {

void Exit::Reflect(eng::FieldVisitor& f) {
    InteractableObject::Reflect(f);
    f("walkOut", walkOut);
}

void Exit::Start() {
    room = GetComponentInParent<Room>();
    if (!room) ENG_LOG_WARN("Exit is in the wrong transform");
}

void Exit::Interact(glm::vec2, PlayerMovement* player) {
    if (player) EnterDoor(player->gameObject());
}

void Exit::EnterDoor(eng::GameObject* player) {
    if (room) room->EndLevel();
    if (player && walkOut) {
        walkOut->transform()->SetPosition(player->transform()->position());
        walkOut->SetActive(true);
    }
    if (player) player->SetActive(false);
}

} // namespace game
