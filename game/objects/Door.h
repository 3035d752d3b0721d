#pragma once

#include <glm/vec2.hpp>

#include "engine/core/Ref.h"
#include "game/objects/InteractableObject.h"

namespace game {

class Room;

// A door that opens for good at the first bump; afterwards the figure passes through its cell.
// The look stays as the scene made it until the first hit.
class Door : public InteractableObject {
    ENG_COMPONENT(Door)

public:
    void Reflect(eng::FieldVisitor& f) override;
    void GetStateFlags(StateFlags& flags) const override;
    void SaveRestState(RestStateWriter& out) const override;
    void LoadRestState(RestStateReader& in) override;
    void Initialize() override;

    using InteractableObject::Interact;
    void Interact(glm::vec2 direction, PlayerMovement* player) override;

    bool isPassable = false;
    eng::Ref<eng::GameObject> doorOpen;
    eng::Ref<eng::GameObject> doorClose;
    bool isOpen = false;
    // The room the door stands in, when there is one.
    eng::Ref<game::Room> room;

protected:
    void ToggleDoor();
};

} // namespace game
