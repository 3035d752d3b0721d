/*
 * Brings the figure into the room through a door. SpawnPlayer creates it at the door and WalkIn
 * moves it to walkToPoint, initializing it on the door's floor at arrival. Open and Close fire
 * their event and swap two objects, and PlaySequence puts a wait between them. The door sequence
 * and the walk do not wait for each other; the caller passes a duration to each.
 */
#include "game/objects/EntranceDoor.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/data/FieldVisitor.h"
#include "engine/data/Template.h"
#include "engine/data/TemplateAsset.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tweens.h"
#include "game/core/DebugHelper.h"
#include "game/core/Extension.h"
#include "game/grid/PlayerMovement.h"

namespace game {

void EntranceDoor::Reflect(eng::FieldVisitor& f) {
    InteractableObject::Reflect(f);
    f("spriteRenderer", spriteRenderer);
    f("doorOpen", doorOpen);
    f("doorClose", doorClose);
    f("oPlayer", oPlayer);
    f("walkToPoint", walkToPoint);
    f("onOpenDoor", onOpenDoor);
    f("onCloseDoor", onCloseDoor);
}

void EntranceDoor::GetStateFlags(StateFlags& flags) const {
    InteractableObject::GetStateFlags(flags);
    // Read from the object being shown, since the door keeps no open flag of its own.
    flags.emplace_back("open", doorOpen && doorOpen->activeSelf());
}

void EntranceDoor::Initialize() {
    InteractableObject::Initialize();
    // Sets the starting look, and so also fires onCloseDoor during setup.
    Close();
}

void EntranceDoor::Open() {
    onOpenDoor.Invoke();
    Extension::CustomSetActive(doorClose.Get(), false);
    Extension::CustomSetActive(doorOpen.Get(), true);
}

void EntranceDoor::Close() {
    onCloseDoor.Invoke();
    Extension::CustomSetActive(doorOpen.Get(), false);
    Extension::CustomSetActive(doorClose.Get(), true);
}

eng::Routine EntranceDoor::PlaySequence(float duration) {
    Open();
    co_await eng::WaitForSeconds{duration};
    Close();
}

eng::GameObject* EntranceDoor::SpawnPlayer(float entranceDur) {
    if (!oPlayer) {
        DebugHelper::Error("oPlayer is null", gameObject());
        return nullptr;
    }
    eng::GameObject* figure = eng::Instantiate(*oPlayer);
    if (!figure) return nullptr;
    const glm::vec3 at = transform()->position();
    figure->transform()->SetPosition({at.x, at.y, 0.0f});
    figure->transform()->SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    // WalkIn reads this field, so it must be set before the call.
    _entranceDuration = entranceDur;
    if (walkToPoint)
        WalkIn(*figure);
    else
        DebugHelper::Error("walkToPoint is null", gameObject());
    // Returned even when the walk could not start; the figure then stays where the door put it.
    return figure;
}

void EntranceDoor::WalkIn(eng::GameObject& figure) {
    eng::Ref<PlayerMovement> player(figure.GetComponent<PlayerMovement>());
    if (!player) {
        DebugHelper::Error("oPlayer has no PlayerMovement", gameObject());
        return;
    }
    player->CanMove = false;
    player->ChangeFloor(CurrentFloor, 0.0f);
    // This starts the figure's own routine of that name. It gets the same duration as the tween
    // below, so that the two match.
    player->StartRoutine("WalkIn", _entranceDuration);
    // The floor is taken now: the door may be gone by the time the figure arrives.
    const int floor = CurrentFloor;
    _moveTween = eng::DOMove(figure.transform(), walkToPoint->position(), _entranceDuration)
                     .SetEase(eng::Ease::Linear)
                     .OnComplete([player, floor] {
                         if (player) player->Initialize(floor);
                     });
}

// Stopping the tween before it completes also drops the pending Initialize of the figure.
void EntranceDoor::Dispose() { _moveTween.Kill(); }

} // namespace game
