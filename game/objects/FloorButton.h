#pragma once

#include "engine/core/Ref.h"
#include "game/objects/InteractableObject.h"

namespace eng {
class Sprite;
class SpriteRenderer;
} // namespace eng

namespace game {

// A button on the floor that toggles its linked lock (a LockedDoor) on every hit.
class FloorButton : public InteractableObject {
    ENG_COMPONENT(FloorButton)

public:
    using InteractableObject::Interact;

    void Reflect(eng::FieldVisitor& f) override;
    void GetStateFlags(StateFlags& flags) const override;
    void SaveRestState(RestStateWriter& out) const override;
    void LoadRestState(RestStateReader& in) override;
    void Initialize() override;
    void Interact(glm::vec2 direction, PlayerMovement* player) override;

    // Scene-set fields.
    eng::Ref<eng::Sprite> switchOn;
    eng::Ref<eng::Sprite> switchOff;
    eng::Ref<eng::GameObject> myLockedObject;
    bool isTriggered = false;

    // Found at initialization: our own, else the visual child's.
    eng::Ref<eng::SpriteRenderer> mySpriteRenderer;

private:
    void ShowState();
};

} // namespace game
