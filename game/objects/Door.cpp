#include "game/objects/Door.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/FieldVisitor.h"
#include "game/core/Extension.h"
#include "game/level/Room.h"
#include "game/level/RoomState.h"

namespace game {

void Door::Reflect(eng::FieldVisitor& f) {
    InteractableObject::Reflect(f);
    f("isPassable", isPassable);
    f("doorOpen", doorOpen);
    f("doorClose", doorClose);
    f("isOpen", isOpen);
}

void Door::GetStateFlags(StateFlags& flags) const {
    InteractableObject::GetStateFlags(flags);
    flags.emplace_back("open", isOpen);
}

void Door::Initialize() {
    InteractableObject::Initialize();
    // Rooms from maps hold their floor containers one level deeper than the container's parent.
    room = GetComponentInParent<Room>();
}

void Door::Interact(glm::vec2 direction, PlayerMovement* player) {
    InteractableObject::Interact(direction, player);
    // From now on the figure passes through; passing over the cell still flips the look.
    playerState = PlayerState::Alive;
    ENG_LOG_INFO("Interacting with {}", gameObject()->Name());
    ToggleDoor();
}

void Door::ToggleDoor() {
    isOpen = !isOpen;
    Extension::CustomSetActive(isOpen ? doorClose.Get() : doorOpen.Get(), false);
    Extension::CustomSetActive(isOpen ? doorOpen.Get() : doorClose.Get(), true);
}

void Door::SaveRestState(RestStateWriter& out) const {
    InteractableObject::SaveRestState(out);
    out.Put(isOpen);
}

void Door::LoadRestState(RestStateReader& in) {
    InteractableObject::LoadRestState(in);
    isOpen = in.GetBool();
}
} // namespace game
