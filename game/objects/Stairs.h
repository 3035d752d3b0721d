#pragma once

#include <glm/vec2.hpp>

#include "game/objects/InteractableObject.h"

namespace game {

// Changes the figure's floor: moving along stairDirection leads to the target floor, against it
// back to the floor the stairs were first collected on. They draw on floor 0's layer and live in
// floor 0's container.
class Stairs : public InteractableObject {
    ENG_COMPONENT(Stairs)

public:
    using InteractableObject::Interact;

    void Reflect(eng::FieldVisitor& f) override;
    void Initialize() override;
    void SetSortOrder(int order) override;
    // Never marks the stairs triggered: the figure's own-cell check may meet them again.
    PlayerMoveStep GetPlayerMove(glm::vec2 dir) override;
    // The next plan starts on the figure's own cell, the stairs.
    void Interact(glm::vec2 direction, PlayerMovement* player) override;

    int currentFloor() const { return _currentFloor; }

    // Scene-set fields.
    glm::vec2 stairDirection{0.0f, 1.0f};
    int _targetFloorIndex = 0;

private:
    int _currentFloor = 0;
};

} // namespace game
