#pragma once

#include <glm/glm.hpp>

#include <vector>

#include "engine/core/Ref.h"
#include "engine/data/Sprite.h"
#include "game/grid/GameEnums.h"
#include "game/objects/IFence.h"
#include "game/objects/IStandOn.h"
#include "game/objects/InteractableObject.h"

namespace game {

// A fence along one edge of its cell. The figure may stand in the cell but not cross the fenced
// edge. A fence may share its cell with another object, which the grid looks at once the fence
// has given its step in the current plan.
//
// The tests are one-sided against +0.01, as the level data was authored: UP and RIGHT fences stop
// a figure coming against their fenced side and hand on to the linked object; DOWN and LEFT
// fences never do, only CanWalk restricts them.
class Fence : public InteractableObject, public IStandOn, public IFence {
    ENG_COMPONENT(Fence)

public:
    void Reflect(eng::FieldVisitor& f) override;

    void Initialize() override;
    void SetSortOrder(int order) override;
    PlayerMoveStep GetPlayerMove(glm::vec2 dir) override;
    void SaveRestState(RestStateWriter& out) const override;
    // The linked object may have been built anew: the link follows it.
    void LoadRestState(RestStateReader& in) override;

    // Does the fence stop a figure moving in dir before it enters the cell?
    bool CheckFenceDirection(glm::vec2 dir) const;

    void TriggerStandOn() override;
    bool CanWalk(glm::vec2 dir, bool isFirstStep) override;
    InteractableObject* GetOtherInteractableObject(glm::vec2 dir) override;

    // Set at initialization from the fenced edge; (0, 0) before, and for NONE.
    glm::ivec2 InteractionDir() const { return _interactionDir; }

    // Scene-set fields.
    DirectionType _directionType = DirectionType::UP;
    eng::Ref<InteractableObject> _otherInteractableObject;
    // The look of each fenced edge, by DirectionType (UP, DOWN, LEFT, RIGHT, NONE), so maps need
    // only one fence template; an edge without one keeps the visual's sprite.
    std::vector<eng::Ref<eng::Sprite>> directionSprites;

private:
    glm::ivec2 _interactionDir{0, 0};
};

} // namespace game
