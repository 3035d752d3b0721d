#include "game/objects/FloorButton.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/FieldVisitor.h"
#include "engine/data/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "game/level/RoomState.h"
#include "game/objects/ILockable.h"

namespace game {

void FloorButton::Reflect(eng::FieldVisitor& f) {
    InteractableObject::Reflect(f);
    f("switchOn", switchOn);
    f("switchOff", switchOff);
    f("myLockedObject", myLockedObject);
    f("isTriggered", isTriggered);
}

void FloorButton::GetStateFlags(StateFlags& flags) const {
    InteractableObject::GetStateFlags(flags);
    flags.emplace_back("pressed", isTriggered);
}

void FloorButton::Initialize() {
    InteractableObject::Initialize();
    mySpriteRenderer = GetComponent<eng::SpriteRenderer>();
    if (!mySpriteRenderer && visual) mySpriteRenderer = visual->GetComponent<eng::SpriteRenderer>();
    ShowState();
}

void FloorButton::Interact(glm::vec2 direction, PlayerMovement* player) {
    InteractableObject::Interact(direction, player);
    isTriggered = !isTriggered;
    ShowState();
    ILockable* lock = myLockedObject ? myLockedObject->GetComponent<ILockable>() : nullptr;
    if (!lock) {
        // A scene fault; the button still flips, there is just nothing to toggle.
        ENG_LOG_ERROR("FloorButton {}: {} has nothing to lock", gameObject()->Name(),
                      myLockedObject ? myLockedObject->Name() : std::string("no linked object"));
        return;
    }
    lock->ToggleLock();
}

void FloorButton::ShowState() {
    if (mySpriteRenderer) mySpriteRenderer->SetSprite((isTriggered ? switchOff : switchOn).Get());
}

void FloorButton::SaveRestState(RestStateWriter& out) const {
    InteractableObject::SaveRestState(out);
    out.Put(isTriggered);
}

// The lock keeps its own state: nothing is toggled here.
void FloorButton::LoadRestState(RestStateReader& in) {
    InteractableObject::LoadRestState(in);
    isTriggered = in.GetBool();
    ShowState();
}
} // namespace game
