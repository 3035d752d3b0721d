#include "game/objects/Collectible.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/FieldVisitor.h"
#include "engine/render/SortingGroup.h"
#include "engine/tween/Tweens.h"
#include "game/core/Extension.h"
#include "game/grid/GridManager.h"
#include "game/grid/ObjectManager.h"
#include "game/grid/PlayerMovement.h"
#include "game/objects/PlayEffectWhenDestroy.h"

namespace game {

void Collectible::Reflect(eng::FieldVisitor& f) {
    InteractableObject::Reflect(f);
    f("moveDuration", moveDuration);
    f("onPickedUp", onPickedUp);
}

void Collectible::GetStateFlags(StateFlags& flags) const {
    InteractableObject::GetStateFlags(flags);
    flags.emplace_back("flying", _moveTween.IsActive());
}

float Collectible::Move(glm::vec2 move, float yOffset, eng::Transform* parent, bool willPickUp, PlayerMovement* player,
                        bool inLava) {
    const glm::vec2 position(transform()->position());
    const glm::vec2 drop(0.0f, yOffset);
    _targetPosition = position + move - drop;
    if (!_gridManager) _gridManager = GridManager::OfRoom(*this);
    // Never into lava by accident: the throw goes to the other side instead.
    if (_gridManager && _gridManager->CheckForLava(position, move - drop, CurrentFloor))
        _targetPosition = position - move;

    if (parent) transform()->SetParent(parent, true);

    _moveTween.Kill();
    _moveTween = eng::DOMove(transform(), glm::vec3(_targetPosition, 0.0f), moveDuration)
                     .SetEase(eng::Ease::Linear)
                     .OnComplete([this, move, willPickUp, hitter = eng::Ref<PlayerMovement>(player), inLava] {
                         Land(move, willPickUp, hitter, inLava);
                     });
    return moveDuration - 2.0f * eng::Time::deltaTime();
}

void Collectible::Land(glm::vec2 move, bool willPickUp, const eng::Ref<PlayerMovement>& player, bool inLava) {
    if (inLava) {
        StartRoutine(Burn());
        return;
    }
    InitializeOrder(-_targetPosition.y);
    if (willPickUp) {
        PickUp();
        Interact(move, player.Get());
    } else {
        DrawInFrontOf(player.Get());
        _shakeTween =
            eng::DOShakePosition(transform(), 0.3f, glm::vec3(move.x * 0.1f, move.y * 0.1f, 0.0f), 2, 0.0f, true);
    }

    if (!_gridManager || !_gridManager->IsMoveToNextFloor(glm::vec3(_targetPosition, 0.0f), CurrentFloor)) return;
    if (CurrentFloor <= 0) {
        // Nothing lies below floor 0: the item stays where it is rather than leave the room.
        ENG_LOG_WARN("{}: landed on cell ({}, {}) without ground on floor 0; it stays on floor 0", gameObject()->Name(),
                     static_cast<int>(std::trunc(_targetPosition.x)), static_cast<int>(std::trunc(_targetPosition.y)));
        return;
    }
    ObjectManager* registry = Registry();
    if (!registry) return;
    if (eng::Transform* below = registry->GetFloorTransformByIndex(CurrentFloor - 1))
        transform()->SetParent(below, true);
    registry->Refresh(eng::Time::deltaTime());
}

void Collectible::DrawInFrontOf(const PlayerMovement* figure) {
    // At rest on the figure's own cell the item would draw under the figure and not be seen.
    if (!figure || !figure->sortingGroup || !sortingGroup || !_gridManager) return;
    if (figure->CurrentFloor() != CurrentFloor) return;
    const glm::vec2 at(figure->transform()->position());
    if (_gridManager->GetCellPos(at) != _gridManager->GetCellPos(_targetPosition)) return;
    SetSortOrder(figure->sortingGroup->sortingOrder + 1);
}

eng::Routine Collectible::Burn() {
    // Keeps IsAtRest false for the two seconds in which the hidden object still exists.
    _burning = true;
    if (auto* effect = GetComponent<PlayEffectWhenDestroy>()) effect->Death(DeathReason::Lava);
    if (visual) Extension::CustomSetActive(visual.Get(), false);
    co_await eng::WaitForSeconds{2.0f};
    eng::Destroy(gameObject());
}

void Collectible::PickUp() {
    if (ObjectManager* registry = Registry()) registry->Refresh(0.1f);
    OnPickedUp();
}

void Collectible::OnPickedUp() { onPickedUp.Invoke(); }

void Collectible::LoadRestState(RestStateReader& in) {
    InteractableObject::LoadRestState(in);
    // Without this, a burn under way would finish its wait and destroy the restored item.
    StopAllRoutines();
    _burning = false;
    Extension::SafeKill(_moveTween);
    Extension::SafeKill(_shakeTween);
}

void Collectible::OnDestroy() {
    InteractableObject::OnDestroy();
    Extension::SafeKill(_shakeTween);
}

ObjectManager* Collectible::Registry() {
    // A thrown item was never collected, so it may not know the registry yet.
    if (!_objectManager) _objectManager = GetComponentInParent<ObjectManager>();
    return _objectManager.Get();
}

} // namespace game
