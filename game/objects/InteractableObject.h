#pragma once

#include <iosfwd>
#include <string>
#include <utility>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/ConfigurableEvent.h"
#include "game/grid/GameEnums.h"
#include "game/grid/PlayerMoveStep.h"

namespace eng {
class SortingGroup;
}

namespace game {

class GridManager;
class InteractableEffect;
class RestStateReader;
class RestStateWriter;
class ObjectManager;
class PlayerMovement;
class ShakeObject;

// Everything that stands on the grid and reacts to the figure. While a swipe is planned the grid
// asks the object at a cell for a step (GetPlayerMove); once the figure has carried that step
// out, the object is told it was hit (Interact).
//
// The virtual operations keep this order; a subclass that overrides one Interact form should
// bring the other into scope with `using InteractableObject::Interact;`.
class InteractableObject : public eng::Component {
    ENG_COMPONENT(InteractableObject)

public:
    void Reflect(eng::FieldVisitor& f) override;

    virtual void Initialize();

protected:
    // The base has nothing to release; subclasses stop their own tweens.
    void OnDestroy() override;

public:
    virtual void SetSortOrder(int order);

protected:
    virtual void InitializeOrder(float offset);

public:
    virtual void Interact(glm::vec2 direction, PlayerMovement* player);
    // A carried collectible spent on arrival (a key on a key door); the base ignores it.
    virtual void Interact(glm::vec2 direction, PlayerMovement* player, CollectibleType collect);
    virtual PlayerMoveStep GetPlayerMove(glm::vec2 dir);
    virtual void RestInteractable();

    // For tools and tests: the flags that tell the object's state ("open", "locked", "on"...).
    // Kinds with state of their own add theirs after the base's.
    using StateFlags = std::vector<std::pair<std::string, bool>>;
    virtual void GetStateFlags(StateFlags& flags) const;

    // Rest states (undo, the solver): the room keeps place, look and registry entry; a kind
    // adds what else it holds, and restores its look from it without events or effects.
    virtual void SaveRestState(RestStateWriter& out) const;
    virtual void LoadRestState(RestStateReader& in);
    // No move, throw or timed reaction of this object is under way.
    virtual bool IsAtRest() const { return true; }

    game::PlayerState PlayerState() const { return playerState; }
    bool IsTriggered() const { return _isTriggered; }
    bool IsInitialize() const { return _isInitialize; }

    // Scene-set fields.
    game::PlayerState playerState = PlayerState::Stop;
    bool isRotationDependent = false;
    game::MoveType moveType = MoveType::Slide;
    eng::Ref<eng::GameObject> visual;
    eng::Ref<eng::SortingGroup> sortingGroup;
    eng::Ref<eng::SortingGroup> reflectionSort;
    float interactionTime = 0.0f;
    bool hasReflection = true;
    eng::ConfigurableEvent onInteract;
    bool IsBigger = false;
    game::InteractableType InteractableType = InteractableType::Normal;
    // Written by the registry whenever it collects the objects, and by objects that change floor.
    int CurrentFloor = 0;
    // The extra cells of a bigger object.
    std::vector<eng::Ref<eng::Transform>> Positions;

protected:
    void SetIsTriggered(bool triggered) { _isTriggered = triggered; }
    void SetIsInitialize(bool initialized) { _isInitialize = initialized; }

    eng::Ref<ShakeObject> _shakeObject;
    eng::Ref<ObjectManager> _objectManager;
    eng::Ref<GridManager> _gridManager;
    bool _canChangeDirection = false;
    eng::Ref<InteractableEffect> _interactableEffect;

private:
    // Both Interact forms react the same way in the base.
    void HitReaction(glm::vec2 direction, PlayerMovement* player);

    bool _isTriggered = false;
    bool _isInitialize = false;
};

// How log lines show an object: its name and kind, e.g. "Crate (PushableBlock)".
std::ostream& operator<<(std::ostream& out, const InteractableObject& object);

} // namespace game
