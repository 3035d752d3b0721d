/*
 * Swaps a closed door for an open passage when a matching collectible is handed in. Start puts the
 * two door objects and the close event into the shut state; Interact then compares the collectible
 * with the required one. The open state lives in playerState, from which GetStateFlags derives its
 * flag.
 */
#include "game/objects/KeyLockedDoor.h"

#include "engine/core/GameObject.h"
#include "engine/data/FieldVisitor.h"
#include "game/core/Extension.h"
#include "game/grid/GameEnumNames.h"

namespace game {

void KeyLockedDoor::Reflect(eng::FieldVisitor& f) {
    InteractableObject::Reflect(f);
    f("openDoor", openDoor);
    f("closedDoor", closedDoor);
    f.Enum("requiredCollectible", requiredCollectible, kCollectibleTypeNames);
    f("onOpenDoor", onOpenDoor);
    f("onCloseDoor", onCloseDoor);
}

void KeyLockedDoor::GetStateFlags(StateFlags& flags) const {
    InteractableObject::GetStateFlags(flags);
    flags.emplace_back("open", playerState == PlayerState::Alive);
}

void KeyLockedDoor::Start() {
    Extension::CustomSetActive(openDoor.Get(), false);
    Extension::CustomSetActive(closedDoor.Get(), true);
    onCloseDoor.Invoke();
}

void KeyLockedDoor::Interact(glm::vec2, PlayerMovement*, CollectibleType collect) {
    // A wrong kind leaves the door and playerState as they were.
    if (collect != requiredCollectible) {
        onInteract.Invoke();
        return;
    }
    Extension::CustomSetActive(closedDoor.Get(), false);
    // The open look is the event's to show; every key spent opens it again.
    onOpenDoor.Invoke();
    playerState = PlayerState::Alive;
}

} // namespace game
