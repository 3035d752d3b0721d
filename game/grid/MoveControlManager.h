#pragma once

#include <glm/vec3.hpp>

namespace eng {
class Transform;
}

namespace game {

// Two small position shifts for scripted movers.
class MoveControlManager {
public:
    static void Move(eng::Transform* trans, float speed);
    static void Move(eng::Transform* trans, glm::vec3 dir, float speed);
};

} // namespace game
