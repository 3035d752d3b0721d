#include "game/objects/InteractableObject.h"

#include <cmath>
#include <ostream>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/data/FieldVisitor.h"
#include "engine/render/SortingGroup.h"
#include "game/core/EventManager.h"
#include "game/core/Extension.h"
#include "game/grid/GameEnumNames.h"
#include "game/grid/GridManager.h"
#include "game/grid/ObjectManager.h"
#include "game/grid/PlayerMovement.h"
#include "game/level/RoomState.h"
#include "game/objects/InteractableEffect.h"
#include "game/objects/ShakeObject.h"

namespace game {

void InteractableObject::Reflect(eng::FieldVisitor& f) {
    f.Enum("playerState", playerState, kPlayerStateNames);
    f("isRotationDependent", isRotationDependent);
    f.Enum("moveType", moveType, kMoveTypeNames);
    f("visual", visual);
    f("sortingGroup", sortingGroup);
    f("reflectionSort", reflectionSort);
    f("interactionTime", interactionTime);
    f("hasReflection", hasReflection);
    f("onInteract", onInteract);
    f("IsBigger", IsBigger);
    f.Enum("InteractableType", InteractableType, kInteractableTypeNames);
    f("Positions", Positions);
}

void InteractableObject::Initialize() {
    _isInitialize = true;
    _objectManager = GetComponentInParent<ObjectManager>();
    _gridManager = _objectManager ? _objectManager->RoomGridOf(*this) : GridManager::OfRoom(*this);
    _shakeObject = GetComponent<ShakeObject>();

    if (auto* group = GetComponent<eng::SortingGroup>()) sortingGroup = group;
    if (sortingGroup) InitializeOrder(0.0f);

    if (InteractableType == InteractableType::Wall) return;

    if (isRotationDependent && reflectionSort) {
        const glm::quat rotation = transform()->rotation();
        // q and -q are the same turn.
        const bool isIdentity = std::abs(rotation.w) > 1.0f - 1e-6f;
        if (!isIdentity) Extension::CustomSetActive(reflectionSort->gameObject(), false);
    }

    _interactableEffect = GetComponentInChildren<InteractableEffect>();
    if (!_interactableEffect) _interactableEffect = GetComponent<InteractableEffect>();
}

void InteractableObject::OnDestroy() {}

void InteractableObject::SetSortOrder(int order) {
    if (InteractableType == InteractableType::Wall) return;
    const std::string floor = std::to_string(CurrentFloor);
    if (reflectionSort) {
        if (hasReflection)
            reflectionSort->sortingLayerName = "Floor" + floor;
        else
            Extension::CustomSetActive(reflectionSort->gameObject(), false);
    }
    if (sortingGroup) {
        sortingGroup->sortingLayerName = "Interactions" + floor;
        sortingGroup->sortingOrder = order;
    }
}

void InteractableObject::InitializeOrder(float offset) {
    const glm::vec3 p = transform()->position();
    // Lower on screen draws in front; within a row, further right draws in front.
    SetSortOrder(static_cast<int>(std::trunc(10.0f * p.x - 100.0f * p.y + offset)));
}

void InteractableObject::Interact(glm::vec2 direction, PlayerMovement* player) { HitReaction(direction, player); }

void InteractableObject::Interact(glm::vec2 direction, PlayerMovement* player, CollectibleType) {
    HitReaction(direction, player);
}

void InteractableObject::HitReaction(glm::vec2 direction, PlayerMovement* player) {
    if (player) player->MoveFirstStep = 1;
    TSingleton<EventManager>::instance().TriggerEvent(EventDefineEnum::GameUpdateTurn);
    onInteract.Invoke();
    _isTriggered = false;
    if (_interactableEffect) _interactableEffect->HitEffect(direction);
}

PlayerMoveStep InteractableObject::GetPlayerMove(glm::vec2 dir) {
    ENG_LOG_INFO("We are getting a playermove from {}", gameObject()->Name());
    const glm::vec2 position(transform()->position());
    PlayerMoveStep step;
    step.Direction = dir;
    step.ObjectToHit = this;
    // The figure stops on the cell before, unless it may move onto the object.
    step.TargetPosition = playerState == PlayerState::Alive ? position : position - dir;
    step.PlayerState = playerState;
    step.MoveType = moveType;
    step.FloorIndex = CurrentFloor;
    step.HasChecked = true;
    _isTriggered = true;
    return step;
}

void InteractableObject::RestInteractable() { _isTriggered = false; }

std::ostream& operator<<(std::ostream& out, const InteractableObject& object) {
    return out << object.gameObject()->Name() << " (" << ToString(object.InteractableType) << ")";
}

void InteractableObject::GetStateFlags(StateFlags& flags) const { flags.emplace_back("triggered", _isTriggered); }

void InteractableObject::SaveRestState(RestStateWriter& out) const {
    out.Put(static_cast<std::int32_t>(playerState));
    out.Put(_isTriggered);
    out.Put(CurrentFloor);
}

void InteractableObject::LoadRestState(RestStateReader& in) {
    playerState = static_cast<game::PlayerState>(in.Get());
    _isTriggered = in.GetBool();
    CurrentFloor = in.Get();
}

} // namespace game
