#pragma once

#include "engine/core/Ref.h"
#include "engine/data/ConfigurableEvent.h"
#include "game/objects/InteractableObject.h"

namespace game {

// A door the figure opens by arriving with a key. The figure's arrival hands over its keys one
// call at a time (the kind KeyLockedDoor tells it to); without one the door just blocks.
class KeyLockedDoor : public InteractableObject {
    ENG_COMPONENT(KeyLockedDoor)

public:
    void Reflect(eng::FieldVisitor& f) override;
    void GetStateFlags(StateFlags& flags) const override;
    void Start() override;

    using InteractableObject::Interact;
    void Interact(glm::vec2 direction, PlayerMovement* player, CollectibleType collect) override;

    eng::Ref<eng::GameObject> openDoor;
    eng::Ref<eng::GameObject> closedDoor;
    CollectibleType requiredCollectible = CollectibleType::Key;
    eng::ConfigurableEvent onOpenDoor;
    eng::ConfigurableEvent onCloseDoor;
};

} // namespace game
