#include "game/objects/WallTorch.h"

#include <glm/glm.hpp>

#include "engine/data/FieldVisitor.h"
#include "engine/render/Animator.h"
#include "game/level/RoomState.h"

namespace game {

void WallTorch::Reflect(eng::FieldVisitor& f) {
    InteractableObject::Reflect(f);
    f("animator", animator);
    f("reflectionAnimator", reflectionAnimator);
    f("isOn", isOn);
    f("hitDirection", hitDirection);
    f("onTurnOn", onTurnOn);
    f("onTurnOff", onTurnOff);
}

void WallTorch::GetStateFlags(StateFlags& flags) const {
    InteractableObject::GetStateFlags(flags);
    flags.emplace_back("on", isOn);
}

void WallTorch::Interact(glm::vec2 direction, PlayerMovement* player) {
    InteractableObject::Interact(direction, player);
    const glm::vec2 d = direction - hitDirection;
    // Compares squared distance, which tolerates rounding. With hitDirection (0, 1), a hit along
    // (0, 1) gives 0 and toggles, while (1, 0) gives 2 and returns.
    if (glm::dot(d, d) >= 1e-10f) return;
    isOn = !isOn;
    for (eng::Animator* look : {animator.Get(), reflectionAnimator.Get()})
        if (look) look->SetBool("isOn", isOn);
    if (isOn)
        onTurnOn.Invoke();
    else
        onTurnOff.Invoke();
}

void WallTorch::SaveRestState(RestStateWriter& out) const {
    InteractableObject::SaveRestState(out);
    out.Put(isOn);
    // The first look is the scene's until a toggle: only then do the animators know "isOn".
    out.Put(animator ? animator->GetBool("isOn") : false);
}

void WallTorch::LoadRestState(RestStateReader& in) {
    InteractableObject::LoadRestState(in);
    isOn = in.GetBool();
    // May differ from isOn for a torch not yet toggled, so the animators get this value and not
    // isOn.
    const bool shown = in.GetBool();
    for (eng::Animator* look : {animator.Get(), reflectionAnimator.Get()})
        if (look) look->SetBool("isOn", shown);
}
} // namespace game
