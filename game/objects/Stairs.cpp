#include "game/objects/Stairs.h"

#include <cmath>

#include <glm/glm.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/data/FieldVisitor.h"
#include "engine/render/SortingGroup.h"
#include "engine/render/SpriteRenderer.h"
#include "game/grid/PlayerMovement.h"
#include "game/level/RoomState.h"

namespace game {

namespace {

bool SameVector(glm::vec2 a, glm::vec2 b) {
    const glm::vec2 d = a - b;
    // The squared length is compared, so the vectors may differ by less than 0.00001.
    return glm::dot(d, d) < 1e-10f;
}

// The side a climb leads to, by its larger axis.
DirectionType SideOf(glm::vec2 v) {
    // A tie goes to the vertical side: (1, 1) gives UP, and so does (0, 0).
    if (std::abs(v.y) >= std::abs(v.x)) return v.y < 0.0f ? DirectionType::DOWN : DirectionType::UP;
    return v.x < 0.0f ? DirectionType::LEFT : DirectionType::RIGHT;
}

} // namespace

void Stairs::Reflect(eng::FieldVisitor& f) {
    InteractableObject::Reflect(f);
    f("stairDirection", stairDirection);
    f("_targetFloorIndex", _targetFloorIndex);
    f("directionSprites", directionSprites);
}

void Stairs::Initialize() {
    InteractableObject::Initialize();
    _currentFloor = CurrentFloor;
    const auto side = static_cast<size_t>(SideOf(stairDirection));
    // The list is indexed by DirectionType's value, so its order must follow the enum; a missing
    // entry keeps the present sprite.
    if (side < directionSprites.size() && directionSprites[side] && visual)
        if (auto* look = visual->GetComponent<eng::SpriteRenderer>()) look->SetSprite(directionSprites[side].Get());
}

void Stairs::SetSortOrder(int order) {
    InteractableObject::SetSortOrder(order);
    if (sortingGroup) {
        sortingGroup->sortingLayerName = "Floor0";
        sortingGroup->sortingOrder = order;
    }
    // Under floor 0's container: the first child of the registry that holds our container.
    eng::Transform* container = transform()->parent();
    eng::Transform* registry = container ? container->parent() : nullptr;
    // A repeated call finds the same registry, as floor 0's container is its child too.
    if (registry && registry->childCount() > 0) transform()->SetParent(registry->GetChild(0), true);
}

PlayerMoveStep Stairs::GetPlayerMove(glm::vec2 dir) {
    // With target 2 and own floor 1, a step along stairDirection gives 2 and one against it gives
    // 1.
    PlayerMoveStep step;
    // Sideways leaves FloorIndex at 0: floor 0, not the stairs' own floor.
    if (SameVector(dir, stairDirection))
        step.FloorIndex = _targetFloorIndex;
    else if (SameVector(dir, -stairDirection))
        step.FloorIndex = _currentFloor;
    step.TargetPosition = glm::vec2(transform()->position());
    step.Direction = dir;
    step.ObjectToHit = this;
    step.PlayerState = playerState;
    step.MoveType = moveType;
    step.HasChecked = true;
    return step;
}

void Stairs::Interact(glm::vec2 direction, PlayerMovement* player) {
    InteractableObject::Interact(direction, player);
    if (player) player->MoveFirstStep = 0;
}

void Stairs::SaveRestState(RestStateWriter& out) const {
    InteractableObject::SaveRestState(out);
    out.Put(_currentFloor);
}

void Stairs::LoadRestState(RestStateReader& in) {
    InteractableObject::LoadRestState(in);
    _currentFloor = in.Get();
}
} // namespace game
