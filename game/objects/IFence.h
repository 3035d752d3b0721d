#pragma once

#include <glm/vec2.hpp>

namespace game {

class InteractableObject;

// A fence shares its cell with another object: once the fence has given its step, the grid
// and planning look at that other object instead.
class IFence {
public:
    virtual ~IFence() = default;

    // The object to consider next at the same cell, or none.
    virtual InteractableObject* GetOtherInteractableObject(glm::vec2 dir) = 0;
};

} // namespace game
