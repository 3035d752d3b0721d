#pragma once

#include <glm/vec2.hpp>

namespace game {

// An object the figure may stand in (a fence): when a step ends Stuck on it, planning asks
// whether the figure may go on.
class IStandOn {
public:
    virtual ~IStandOn() = default;

    virtual void TriggerStandOn() = 0;
    // isFirstStep: the figure is on the object's cell right now.
    virtual bool CanWalk(glm::vec2 dir, bool isFirstStep) = 0;
};

} // namespace game
