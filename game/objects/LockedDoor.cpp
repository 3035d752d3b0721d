#include "game/objects/LockedDoor.h"

#include "engine/core/GameObject.h"
#include "engine/data/FieldVisitor.h"
#include "engine/data/Sprite.h"
#include "game/core/EventManager.h"
#include "game/core/Extension.h"
#include "game/level/RoomState.h"

namespace game {

void LockedDoor::Reflect(eng::FieldVisitor& f) {
    InteractableObject::Reflect(f);
    f("_isLocked", _isLocked);
    f("lockedDoor", lockedDoor);
    f("unlockedDoor", unlockedDoor);
    f("door", door);
    f("onOpen", onOpen);
    f("onClose", onClose);
}

void LockedDoor::GetStateFlags(StateFlags& flags) const {
    InteractableObject::GetStateFlags(flags);
    flags.emplace_back("locked", _isLocked);
}

void LockedDoor::Initialize() {
    InteractableObject::Initialize();
    // The toggle flips it back: the scene's state is applied through the same path.
    _isLocked = !_isLocked;
    // A scene value of true is false by now, so this calls Close, which sets it to true again and
    // fires onClose.
    ToggleLock();
}

void LockedDoor::ToggleLock() {
    if (_isLocked)
        Open();
    else
        Close();
    TSingleton<EventManager>::instance().TriggerEvent(EventDefineEnum::UpdatePlayerMovementState);
}

void LockedDoor::Open() {
    _isLocked = false;
    onOpen.Invoke();
    playerState = PlayerState::Alive;
    Extension::CustomSetActive(door.Get(), false);
}

void LockedDoor::Close() {
    onClose.Invoke();
    _isLocked = true;
    playerState = PlayerState::Stop;
    Extension::CustomSetActive(door.Get(), true);
}

void LockedDoor::SaveRestState(RestStateWriter& out) const {
    InteractableObject::SaveRestState(out);
    // Written after the base's data; LoadRestState must read in the same order.
    out.Put(_isLocked);
}

void LockedDoor::LoadRestState(RestStateReader& in) {
    InteractableObject::LoadRestState(in);
    _isLocked = in.GetBool();
}
} // namespace game
