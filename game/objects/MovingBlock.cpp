/*
 * Plays a push on a block: Interact rounds the direction, PlanMoves asks the grid for one move or
 * a chain of bounces, and MoveSequence plays the list as a coroutine. Lava ends in Sink, which
 * swaps the block for a pad, and Fall in FallAndLand, which takes it a floor down. While a move
 * tween runs, the shared InputController::CanMove is shut and _holdsInput records that this block
 * shut it, so that OnDestroy and LoadRestState can open it when the sequence is cut short.
 */
#include "game/objects/MovingBlock.h"

#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/FieldVisitor.h"
#include "engine/data/Template.h"
#include "engine/data/TemplateAsset.h"
#include "engine/render/Animator.h"
#include "engine/tween/Tweens.h"
#include "game/core/EventManager.h"
#include "game/core/Extension.h"
#include "game/grid/GridManager.h"
#include "game/grid/InputController.h"
#include "game/grid/ObjectManager.h"

namespace game {

namespace {

constexpr float kHopPower = 0.2f;
// Every hop moves the block a cell on, so a chain of sink pads ends at the room's edge; this
// only guards the loop against a grid that keeps answering Bounce.
constexpr size_t kMaxPlannedMoves = 256;

// A fall and a sink are shown as hops too; other states only slide.
bool Hops(BlockState state) {
    return state == BlockState::Bounce || state == BlockState::Lava || state == BlockState::Fall;
}

} // namespace

void MovingBlock::Reflect(eng::FieldVisitor& f) {
    InteractableObject::Reflect(f);
    f("sinkPad", sinkPad);
    f("moveSpeed", moveSpeed);
    f("onMove", onMove);
    f("onBounce", onBounce);
    f("onLava", onLava);
    f("onHit", onHit);
    f("gridManager", gridManager);
    f("animator", animator);
}

void MovingBlock::GetStateFlags(StateFlags& flags) const {
    InteractableObject::GetStateFlags(flags);
    flags.emplace_back("moving", _isMoving);
}

void MovingBlock::Initialize() {
    InteractableObject::Initialize();
    // A grid set in the scene wins; the base's own is the fallback.
    if (!gridManager) gridManager = _gridManager;
}

void MovingBlock::OnDestroy() {
    InteractableObject::OnDestroy();
    _moveTween.Kill();
    _jumpTween.Kill();
    // Destroyed mid-move (the room went away): the gate must not stay shut for the next room.
    if (_holdsInput) InputController::CanMove = true;
}

void MovingBlock::LoadRestState(RestStateReader& in) {
    InteractableObject::LoadRestState(in);
    // The stopped sequence never reaches its own tail, so the clean-up of gate, flags and animator
    // is done here. The turn event of the cancelled push is not sent.
    StopAllRoutines();
    _moveTween.Kill();
    _jumpTween.Kill();
    if (_holdsInput) InputController::CanMove = true;
    _holdsInput = false;
    _isMoving = false;
    blockMoves.clear();
    if (animator) animator->SetBool("isMoving", false);
}

void MovingBlock::Interact(glm::vec2 direction, PlayerMovement*) {
    onInteract.Invoke();
    // Rounded because the grid is asked with an integer direction: (0.98, 0.02) becomes (1, 0).
    tempDir = {static_cast<int>(std::nearbyint(direction.x)), static_cast<int>(std::nearbyint(direction.y))};
    blockMoves.clear();
    PlanMoves(glm::vec2(transform()->position()));
    // The list is empty when there is no grid, which counts as a refusal like NoMove. A refused
    // push still sends the turn update, before onHit.
    if (blockMoves.empty() || blockMoves.front().blockState == BlockState::NoMove) {
        TSingleton<EventManager>::instance().TriggerEvent(EventDefineEnum::GameUpdateTurn);
        onHit.Invoke();
        return;
    }
    onMove.Invoke();
    StartRoutine(MoveSequence());
}

void MovingBlock::PlanMoves(glm::vec2 from) {
    if (!gridManager) {
        ENG_LOG_ERROR("The block {} has no grid to move on", gameObject()->Name());
        return;
    }
    BlockMove move;
    do {
        // Each move is planned from the last one's target; two bounces and then a slide give three
        // entries.
        move = gridManager->GetDirectionPosForObject(from, tempDir, *this);
        blockMoves.push_back(move);
        from = move.target;
    } while (move.blockState == BlockState::Bounce && blockMoves.size() < kMaxPlannedMoves);
}

eng::Routine MovingBlock::MoveSequence() {
    _isMoving = true;
    if (animator) animator->SetBool("isMoving", true);
    // The list may be planned anew by a later push; this sequence plays the one it started with.
    const std::vector<BlockMove> moves = blockMoves;
    for (size_t i = 0; i < moves.size(); ++i) {
        const BlockMove& move = moves[i];
        if (Hops(move.blockState) && visual) {
            // The hop is on the look and ends at its own local position, so it adds height while
            // _moveTween carries the root to the cell.
            eng::Transform* look = visual->transform();
            _jumpTween = eng::DOLocalJump(look, look->localPosition(), kHopPower, 1, moveSpeed);
        }
        _moveTween = eng::DOMove(transform(), glm::vec3(move.target, 0.0f), moveSpeed);
        InputController::CanMove = false;
        _holdsInput = true;
        co_await eng::WaitForSeconds{_moveTween.Duration()};
        // Nothing waits between two moves, so the gate opens and shuts again in the same step;
        // three moves at 0.5 s take about 1.5 s.
        InputController::CanMove = true;
        _holdsInput = false;
        if (move.blockState == BlockState::Lava) {
            onLava.Invoke();
            Sink(move.target);
        }
        if (move.blockState == BlockState::Fall) FallAndLand(move.target);
        // One push is one turn, however many hops it took.
        if (i + 1 == moves.size()) TSingleton<EventManager>::instance().TriggerEvent(EventDefineEnum::GameUpdateTurn);
    }
    _isMoving = false;
    if (animator) animator->SetBool("isMoving", false);
}

void MovingBlock::Sink(glm::vec2 pos) {
    if (sinkPad) {
        if (eng::GameObject* pad = eng::Instantiate(*sinkPad, transform()->parent())) {
            pad->transform()->SetPosition(glm::vec3(pos, 0.0f));
            pad->transform()->SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        }
    } else {
        ENG_LOG_ERROR("The block {} sank at ({}, {}) but has no sink pad to leave there", gameObject()->Name(), pos.x,
                      pos.y);
    }
    // The pad is placed before the block leaves the registry, and the refresh follows both.
    if (_objectManager) {
        _objectManager->DeleteObject(this);
        _objectManager->Refresh(0.0f);
    }
    eng::Destroy(gameObject());
}

void MovingBlock::FallAndLand(glm::vec2 target) {
    SetSortOrder(0);
    if (CurrentFloor <= 0) {
        // Floor 0 is its own floor below: the block has landed on it and stays there.
        const glm::ivec3 cell = Extension::ConvertToVector3Int(glm::vec3(target, 0.0f));
        ENG_LOG_WARN("The block {} fell at cell ({}, {}) with no floor under floor 0; it stays on floor 0",
                     gameObject()->Name(), cell.x, cell.y);
        return;
    }
    if (gridManager && gridManager->IsMoveToNextFloor(glm::vec3(target, 0.0f), CurrentFloor)) {
        if (_objectManager) {
            if (eng::Transform* lower = _objectManager->GetFloorTransformByIndex(CurrentFloor - 1))
                transform()->SetParent(lower, true);
            _objectManager->Refresh(eng::Time::deltaTime());
        }
    }
    // Lowered last, since the steps above need the old floor: from 2 they look up floor 1, and
    // only then does it become 1.
    --CurrentFloor;
}

} // namespace game
