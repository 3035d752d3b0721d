#include "game/objects/WallTorch.h"

#include <glm/glm.hpp>

#include "engine/data/FieldVisitor.h"
#include "engine/render/Animator.h"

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
    if (glm::dot(d, d) >= 1e-10f) return;
    isOn = !isOn;
    for (eng::Animator* look : {animator.Get(), reflectionAnimator.Get()})
        if (look) look->SetBool("isOn", isOn);
    if (isOn)
        onTurnOn.Invoke();
    else
        onTurnOff.Invoke();
}

} // namespace game
