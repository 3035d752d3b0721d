#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Ref.h"
#include "engine/data/ConfigurableEvent.h"
#include "engine/routine/Routine.h"
#include "engine/tween/Tween.h"
#include "game/grid/BlockMove.h"
#include "game/objects/InteractableObject.h"

namespace eng {
class Animator;
class TemplateAsset;
} // namespace eng

namespace game {

class GridManager;

// The block the figure pushes. The figure stops on the cell before it; once that step is done
// the block plans its own move (one cell, or hops over sink pads) and plays it: a slide, a
// refusal, a sink into lava that leaves a sink pad, or a fall to the floor below.
class MovingBlock : public InteractableObject {
    ENG_COMPONENT(MovingBlock)

public:
    using InteractableObject::Interact;

    void Reflect(eng::FieldVisitor& f) override;
    void Initialize() override;
    // The push. No base hit reaction: the block stays triggered until the figure's move ends.
    void Interact(glm::vec2 direction, PlayerMovement* player) override;
    // Replaces the block by a sink pad at pos.
    void Sink(glm::vec2 pos);

    void GetStateFlags(StateFlags& flags) const override;
    bool IsAtRest() const override { return !_isMoving && !_moveTween.IsActive(); }
    // Calls off a push under way; the room has put the block back already.
    void LoadRestState(RestStateReader& in) override;
    // A move sequence is playing.
    bool IsMoving() const { return _isMoving; }

    // Scene-set fields.
    eng::Ref<eng::TemplateAsset> sinkPad;
    float moveSpeed = 0.5f; // seconds of every move and hop
    eng::ConfigurableEvent onMove;
    eng::ConfigurableEvent onBounce;
    eng::ConfigurableEvent onLava;
    eng::ConfigurableEvent onHit;
    eng::Ref<game::GridManager> gridManager;
    // Optional look: its bool "isMoving" holds while a push plays.
    eng::Ref<eng::Animator> animator;

    // The planned moves of the current push, in order.
    std::vector<BlockMove> blockMoves;
    glm::vec3 lastPosition{0.0f};
    glm::vec2 newPosition{0.0f};
    eng::Tween currentTween;
    glm::ivec2 tempDir{0};
    glm::vec2 targetPos{0.0f};

protected:
    void OnDestroy() override;

private:
    void PlanMoves(glm::vec2 from);
    eng::Routine MoveSequence();
    void FallAndLand(glm::vec2 target);

    eng::Tween _moveTween;
    eng::Tween _jumpTween;
    bool _isMoving = false;
    // The input gate is ours to open again while a move tween runs.
    bool _holdsInput = false;
};

} // namespace game
