#include "game/objects/SwitchButton.h"

#include "engine/core/GameObject.h"
#include "engine/data/FieldVisitor.h"
#include "engine/data/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "game/level/RoomState.h"

namespace game {

void SwitchButton::Reflect(eng::FieldVisitor& f) {
    InteractableObject::Reflect(f);
    f("switchOn", switchOn);
    f("switchOff", switchOff);
    f("_unlockEvent", _unlockEvent);
    f("_lockEvent", _lockEvent);
    f("_isTriggered", _isTriggered);
}

void SwitchButton::GetStateFlags(StateFlags& flags) const {
    InteractableObject::GetStateFlags(flags);
    flags.emplace_back("on", _isTriggered);
}

void SwitchButton::Initialize() {
    InteractableObject::Initialize();
    FireStateEvent();
    mySpriteRenderer = GetComponent<eng::SpriteRenderer>();
    // The visual child is only a fallback. With no renderer on either object ShowState does
    // nothing, yet hits still flip the state and fire events.
    if (!mySpriteRenderer && visual) mySpriteRenderer = visual->GetComponent<eng::SpriteRenderer>();
    ShowState();
}

void SwitchButton::Interact(glm::vec2 direction, PlayerMovement* player) {
    InteractableObject::Interact(direction, player);
    _isTriggered = !_isTriggered;
    ShowState();
    FireStateEvent();
}

void SwitchButton::FireStateEvent() {
    if (_isTriggered)
        _unlockEvent.Invoke();
    else
        _lockEvent.Invoke();
}

void SwitchButton::ShowState() {
    if (mySpriteRenderer) mySpriteRenderer->SetSprite((_isTriggered ? switchOff : switchOn).Get());
}

void SwitchButton::SaveRestState(RestStateWriter& out) const {
    InteractableObject::SaveRestState(out);
    out.Put(_isTriggered);
}

void SwitchButton::LoadRestState(RestStateReader& in) {
    InteractableObject::LoadRestState(in);
    // Must be read after the base state, the same order in which SaveRestState writes.
    _isTriggered = in.GetBool();
    ShowState();
}
} // namespace game
