#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "engine/routine/RoutineHandle.h"
#include "engine/tween/Tween.h"
#include "game/grid/GameEnums.h"
#include "game/grid/PlayerMoveStep.h"

namespace eng {
class Animator;
class BoxCollider2D;
class SortingGroup;
class TemplateAsset;
class TrailRenderer;
} // namespace eng

namespace game {

class GridManager;
class InvokeSound;
class MovingBlock;
class ObjectManager;
class RestStateReader;
class RestStateWriter;

// The player figure: turns a swipe into a plan of steps and plays it back with tweens,
// changes floor and draw layer, hits objects on the way, and dies in lava.
class PlayerMovement : public eng::Component {
    ENG_COMPONENT(PlayerMovement)

public:
    PlayerMovement();
    ~PlayerMovement() override;

    void Reflect(eng::FieldVisitor& f) override;
    void Update(float dt) override;
    void OnDestroy() override;

    // Scene-set fields, in the order the figure's template lists them.
    float cameraShakeStrength = 0.1f;
    float cameraShakeLength = 0.2f;
    eng::Ref<eng::TemplateAsset> fxDustHit;
    eng::Ref<eng::GameObject> playerVisual;
    eng::Ref<eng::TrailRenderer> trail1;
    eng::Ref<eng::TrailRenderer> trail2;
    eng::Ref<eng::Animator> dustAni;
    float swipeTimer = 1.0f;
    float swipeTimerCount = 0.0f;
    eng::Ref<InvokeSound> slideSound;
    eng::Ref<eng::SortingGroup> sortingGroup;
    eng::Ref<eng::SortingGroup> reflectionSortingGroup;
    eng::Ref<eng::Animator> playerAnimator;
    std::vector<CollectibleType> inventory;
    float moveSpeed = 0.5f; // the duration of a slide step at Normal speed, despite the name
    eng::Ref<eng::GameObject> _keyObject;

    eng::Ref<game::GridManager> GridManager;
    bool CanMove = true;
    eng::Ref<game::ObjectManager> ObjectManager;
    int MoveFirstStep = 1;
    bool canUpdatePlayerMovementState = false;

    int amountOfSwipes() const { return _amountOfSwipes; }
    int amountOfDeaths() const { return _amountOfDeaths; }
    int CurrentFloor() const { return _currentFloor; }
    // Died in lava and waiting for the respawn.
    bool IsDead() const { return _dead; }
    Direction lastSwipeDir() const { return _lastSwipeDir; }
    // The plan being executed (empty while idle).
    const std::vector<PlayerMoveStep>& playerMoveSteps() const { return _playerMoveSteps; }

    void Initialize(int floor);
    eng::Routine WalkIn(float duration);
    void ChangeFloor(int amount, float delayTime);
    void AddToInventory(CollectibleType collectible);
    void PlayMovingAnimation(bool isMoving);
    void SetPlayerAnimation(glm::vec2 dir);

    // Rest states (undo, the solver): floor, facing, inventory and what the next plan starts
    // from; the room keeps the place and the look. A restore also calls off a death under way.
    void SaveRestState(RestStateWriter& out) const;
    void LoadRestState(RestStateReader& in);
    // Nothing of the last swipe is still playing: no plan, no layer change waiting.
    bool IsAtRest() const;

private:
    void OnTouchMoveHandler(Direction direction);
    void Move(Direction direction);
    void GetMovementList(Direction direction);
    void CheckNextPath(Direction direction, int stepIndex, std::vector<PlayerMoveStep>& moveSteps, int floor);

    // Plays `plan` (the member list of steps; it outlives the routine, which stops with us).
    eng::Routine SetMovement(const std::vector<PlayerMoveStep>& plan, Direction _dir);
    float DoMovement(const PlayerMoveStep& step);
    bool ArriveDestination(const PlayerMoveStep& step);
    void ResetMove();
    void SetSortOrder();
    void TriggerDustEffect(glm::vec2 hitDir);
    void Respawn();
    eng::Routine PlayerDie();
    eng::Routine ChangeLayer(int floor, float time);
    void UpdateTurn();
    void OnUpdatePlayerMovementState();
    // Look-only animator bools ("isJumping", "isFalling", "hasLanded", "isPushing"): no rule
    // reads them, and an animator that does not declare one simply goes without.
    void SetLook(const char* name, bool value);
    // The push pose lasts as long as the block's move.
    eng::Routine PushLook(eng::Ref<MovingBlock> block);

    int _amountOfSwipes = 0;
    int _amountOfDeaths = 0;
    int _currentFloor = 0;
    Direction _lastSwipeDir = Direction::None;
    std::vector<PlayerMoveStep> _playerMoves;
    std::vector<PlayerMoveStep> _playerMoveSteps;
    eng::Tween _moveTween;
    eng::Tween _jumpTween;
    int _loopCount = 0;
    eng::Tween _keyActiveTween;
    int _moveToken = 0; // our subscription to InputMgr's move event
    bool _dead = false; // died in lava: no swipe until the respawn
    int _pendingLayerChanges = 0;
    eng::RoutineHandle _pushLook;
};

} // namespace game
