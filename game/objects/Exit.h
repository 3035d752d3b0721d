#pragma once

#include "engine/core/Ref.h"
#include "game/objects/InteractableObject.h"

namespace game {

class Room;

// The level's way out: the figure's hit tells the room the level is finished.
class Exit : public InteractableObject {
    ENG_COMPONENT(Exit)

public:
    using InteractableObject::Interact;

    void Reflect(eng::FieldVisitor& f) override;
    // Finds the room the exit belongs to.
    void Start() override;
    // No base hit reaction: no turn event, no hit effect.
    void Interact(glm::vec2 direction, PlayerMovement* player) override;

    eng::Ref<game::Room> room;
    // Scene-set, optional: the figure stepping out, shown where the figure stood, since the
    // figure itself goes at once.
    eng::Ref<eng::GameObject> walkOut;

protected:
    virtual void EnterDoor(eng::GameObject* player);
};

} // namespace game
