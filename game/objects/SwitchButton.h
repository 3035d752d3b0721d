#pragma once

#include "engine/core/Ref.h"
#include "engine/data/ConfigurableEvent.h"
#include "game/objects/InteractableObject.h"

namespace eng {
class Sprite;
class SpriteRenderer;
} // namespace eng

namespace game {

// A two-state switch: every hit flips it and fires the new state's event; initialization fires
// the scene state's event once.
class SwitchButton : public InteractableObject {
    ENG_COMPONENT(SwitchButton)

public:
    using InteractableObject::Interact;

    void Reflect(eng::FieldVisitor& f) override;
    void GetStateFlags(StateFlags& flags) const override;
    void SaveRestState(RestStateWriter& out) const override;
    // What the state's event changed is restored where it lives; the event does not fire.
    void LoadRestState(RestStateReader& in) override;
    void Initialize() override;
    void Interact(glm::vec2 direction, PlayerMovement* player) override;

    // Scene-set fields.
    eng::Ref<eng::Sprite> switchOn;
    eng::Ref<eng::Sprite> switchOff;
    eng::ConfigurableEvent _unlockEvent; // fired in the on state
    eng::ConfigurableEvent _lockEvent;   // fired in the off state; may be empty
    bool _isTriggered = false;           // on

    // Found at initialization: our own, else the visual child's.
    eng::Ref<eng::SpriteRenderer> mySpriteRenderer;

private:
    void FireStateEvent();
    void ShowState();
};

} // namespace game
