#pragma once

#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Ref.h"
#include "engine/data/Sprite.h"
#include "game/objects/InteractableObject.h"

namespace game {

// Changes the figure's floor: moving along stairDirection leads to the target floor, against it
// back to the floor the stairs were first collected on. They draw on floor 0's layer and live in
// floor 0's container; a figure standing on them at the floor they lead to is held there by the
// grid, as if by that floor's ground.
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
    void SaveRestState(RestStateWriter& out) const override;
    void LoadRestState(RestStateReader& in) override;

    int currentFloor() const { return _currentFloor; }

    // Scene-set fields.
    glm::vec2 stairDirection{0.0f, 1.0f};
    int _targetFloorIndex = 0;
    // The flight's look by the way it climbs, in DirectionType order (UP, DOWN, LEFT, RIGHT); a
    // way without one keeps the visual's sprite.
    std::vector<eng::Ref<eng::Sprite>> directionSprites;

private:
    int _currentFloor = 0;
};

} // namespace game
