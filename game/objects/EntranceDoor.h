#pragma once

#include "engine/core/Ref.h"
#include "engine/data/ConfigurableEvent.h"
#include "engine/routine/Routine.h"
#include "engine/tween/Tween.h"
#include "game/objects/InteractableObject.h"

namespace eng {
class SpriteRenderer;
class TemplateAsset;
} // namespace eng

namespace game {

// The door the figure enters a level through. The room opens it for the entrance, has it
// create the figure, and the door walks the figure in to its walk-to point.
class EntranceDoor : public InteractableObject {
    ENG_COMPONENT(EntranceDoor)

public:
    void Reflect(eng::FieldVisitor& f) override;
    void GetStateFlags(StateFlags& flags) const override;

    void Initialize() override;

    // The figure, created in the doorway; it walks in unless there is nowhere to walk to.
    eng::GameObject* SpawnPlayer(float entranceDur);
    // Open, wait `duration` seconds, close; for the caller to start.
    eng::Routine PlaySequence(float duration);
    // Stops the walk-in where it is.
    void Dispose();
    bool IsWalkingIn() const { return _moveTween.IsActive(); }
    bool IsAtRest() const override { return !IsWalkingIn(); }

    eng::Ref<eng::SpriteRenderer> spriteRenderer;
    eng::Ref<eng::GameObject> doorOpen;
    eng::Ref<eng::GameObject> doorClose;
    eng::Ref<eng::TemplateAsset> oPlayer;
    eng::Ref<eng::Transform> walkToPoint;
    eng::ConfigurableEvent onOpenDoor;
    eng::ConfigurableEvent onCloseDoor;

private:
    void Open();
    void Close();
    void WalkIn(eng::GameObject& figure);

    float _entranceDuration = 0.0f;
    eng::Tween _moveTween;
};

} // namespace game
