#include "game/objects/Fence.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/data/FieldVisitor.h"
#include "engine/render/SortingGroup.h"
#include "engine/render/SpriteRenderer.h"
#include "game/grid/GameEnumNames.h"
#include "game/level/RoomState.h"

namespace game {

namespace {

constexpr float kThreshold = 0.01f;

} // namespace

void Fence::Reflect(eng::FieldVisitor& f) {
    InteractableObject::Reflect(f);
    f.Enum("_directionType", _directionType, kDirectionTypeNames);
    f("_otherInteractableObject", _otherInteractableObject);
    f("directionSprites", directionSprites);
}

void Fence::Initialize() {
    InteractableObject::Initialize();
    playerState = PlayerState::Stuck;
    switch (_directionType) {
    case DirectionType::UP: _interactionDir = {0, -1}; break;
    case DirectionType::DOWN: _interactionDir = {0, 1}; break;
    case DirectionType::LEFT: _interactionDir = {1, 0}; break;
    case DirectionType::RIGHT: _interactionDir = {-1, 0}; break;
    case DirectionType::NONE: break;
    }
    const auto side = static_cast<size_t>(_directionType);
    if (side < directionSprites.size() && directionSprites[side] && visual)
        if (auto* look = visual->GetComponent<eng::SpriteRenderer>()) look->SetSprite(directionSprites[side].Get());
}

void Fence::SetSortOrder(int order) {
    InteractableObject::SetSortOrder(order);
    // A fence on the lower edge stands in front of what is in its cell.
    if (_directionType == DirectionType::DOWN && sortingGroup) sortingGroup->sortingOrder = order + 20;
}

PlayerMoveStep Fence::GetPlayerMove(glm::vec2 dir) {
    const glm::vec2 position(transform()->position());
    PlayerMoveStep step;
    step.TargetPosition = position;
    step.Direction = dir;
    step.ObjectToHit = this;
    step.PlayerState = playerState;
    step.MoveType = moveType;
    step.FloorIndex = CurrentFloor;
    step.HasChecked = true;
    if (CheckFenceDirection(dir)) step.TargetPosition = position - dir;
    SetIsTriggered(true);
    ENG_LOG_INFO("WE hit a fence!");
    return step;
}

bool Fence::CheckFenceDirection(glm::vec2 d) const {
    const glm::vec2 I(_interactionDir);
    switch (_directionType) {
    case DirectionType::UP: return d.y - I.y < kThreshold;
    case DirectionType::DOWN: return d.y - I.y > kThreshold;
    case DirectionType::LEFT: return d.x - I.x > kThreshold;
    case DirectionType::RIGHT: return d.x - I.x < kThreshold;
    case DirectionType::NONE: return false;
    }
    return false;
}

void Fence::TriggerStandOn() {}

bool Fence::CanWalk(glm::vec2 d, bool isFirstStep) {
    const glm::vec2 I(_interactionDir);
    const bool vertical = _directionType == DirectionType::UP || _directionType == DirectionType::DOWN;
    const bool horizontal = _directionType == DirectionType::LEFT || _directionType == DirectionType::RIGHT;

    const float a = std::abs(d.y + I.y);
    if (a < kThreshold) {
        if (vertical) return false;
    } else if (a > 1.0f && vertical) {
        return isFirstStep;
    }

    const float b = std::abs(d.x + I.x);
    if (b < kThreshold) return !horizontal;
    if (b > 1.0f && horizontal) return isFirstStep;
    return true;
}

InteractableObject* Fence::GetOtherInteractableObject(glm::vec2 d) {
    const glm::vec2 I(_interactionDir);
    bool none = false;
    switch (_directionType) {
    case DirectionType::UP: none = d.y - I.y > kThreshold; break;
    case DirectionType::DOWN: none = d.y - I.y < kThreshold; break;
    case DirectionType::LEFT: none = d.x - I.x < kThreshold; break;
    case DirectionType::RIGHT: none = d.x - I.x > kThreshold; break;
    case DirectionType::NONE: break;
    }
    return none ? nullptr : _otherInteractableObject.Get();
}

void Fence::SaveRestState(RestStateWriter& out) const {
    InteractableObject::SaveRestState(out);
    out.PutLink(_otherInteractableObject ? _otherInteractableObject->gameObject() : nullptr);
}

void Fence::LoadRestState(RestStateReader& in) {
    InteractableObject::LoadRestState(in);
    if (eng::GameObject* other = in.GetLink()) _otherInteractableObject = other->GetComponent<InteractableObject>();
}
} // namespace game
