#include "game/grid/PlayerMovement.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Log.h"
#include "engine/data/AnimationCurve.h"
#include "engine/data/FieldVisitor.h"
#include "engine/data/TemplateAsset.h"
#include "engine/render/Animator.h"
#include "engine/render/BoxCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SortingGroup.h"
#include "engine/render/TrailRenderer.h"
#include "engine/tween/Tweens.h"
#include "game/core/DebugHelper.h"
#include "game/core/EventManager.h"
#include "game/core/Extension.h"
#include "game/grid/GameEnumNames.h"
#include "game/grid/GridManager.h"
#include "game/grid/InputMgr.h"
#include "game/grid/ObjectManager.h"
#include "game/level/CameraShakeMgr.h"
#include "game/level/GameDataManager.h"
#include "game/level/GameSettingsConfigData.h"
#include "game/level/InvokeSound.h"
#include "game/level/RoomState.h"
#include "game/objects/EffectManager.h"
#include "game/objects/IFence.h"
#include "game/objects/IStandOn.h"
#include "game/objects/InteractableObject.h"
#include "game/objects/MovingBlock.h"
#include "game/objects/PlayEffectWhenDestroy.h"
#include "game/services/AdvertiseManager.h"

namespace game {

namespace {
constexpr int kMaxPasses = 20;
constexpr float kHopPower = 0.4f;
constexpr float kKeyHiddenAfterTurn = 0.5f;
constexpr float kRespawnDelay = 2.0f;

// Unity-style look rotation: +z along `forward`, +y as close to `up` as it can be.
glm::quat LookRotation(glm::vec3 forward, glm::vec3 up) {
    if (glm::length(forward) < 1e-6f) return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    const glm::vec3 z = glm::normalize(forward);
    glm::vec3 x = glm::cross(up, z);
    if (glm::length(x) < 1e-6f) x = glm::vec3(1.0f, 0.0f, 0.0f); // forward along up: any side will do
    x = glm::normalize(x);
    const glm::vec3 y = glm::cross(z, x);
    return glm::quat_cast(glm::mat3(x, y, z));
}
} // namespace

PlayerMovement::PlayerMovement() = default;
PlayerMovement::~PlayerMovement() = default;

void PlayerMovement::Reflect(eng::FieldVisitor& f) {
    f("cameraShakeStrength", cameraShakeStrength);
    f("cameraShakeLength", cameraShakeLength);
    f("fxDustHit", fxDustHit);
    f("playerVisual", playerVisual);
    f("trail1", trail1);
    f("trail2", trail2);
    f("dustAni", dustAni);
    f("swipeTimer", swipeTimer);
    f("slideSound", slideSound);
    f("sortingGroup", sortingGroup);
    f("reflectionSortingGroup", reflectionSortingGroup);
    f("playerAnimator", playerAnimator);
    f.Enum("inventory", inventory, kCollectibleTypeNames);
    f("moveSpeed", moveSpeed);
    f("_keyObject", _keyObject);
    f("MoveFirstStep", MoveFirstStep);
}

void PlayerMovement::Update(float dt) {
    if (swipeTimerCount >= 0.0f) swipeTimerCount -= dt;
}

void PlayerMovement::Initialize(int floor) {
    // A token of 0 means not subscribed, so a second call does not add the handler twice.
    if (_moveToken == 0)
        _moveToken = InputMgr::SubscribeOnMove([this](Direction direction) { OnTouchMoveHandler(direction); });
    auto& bus = EventManager::instance();
    bus.AddEventListener(EventDefineEnum::GameUpdateTurn, this, &PlayerMovement::UpdateTurn);
    bus.AddEventListener(EventDefineEnum::UpdatePlayerMovementState, this,
                         &PlayerMovement::OnUpdatePlayerMovementState);
    if (!sortingGroup) sortingGroup = GetComponentInChildren<eng::SortingGroup>(true);
    if (_keyObject) _keyObject->SetActive(false);
    ChangeFloor(floor, 0.0f);
    SetSortOrder();
}

eng::Routine PlayerMovement::WalkIn(float duration) {
    // The figure does not block anything while it walks in.
    eng::Ref<eng::BoxCollider2D> collider(GetComponent<eng::BoxCollider2D>());
    if (collider) collider->isTrigger = true;
    co_await eng::WaitForSeconds{duration};
    // The collider is held as a Ref and tested again, because it may have gone during the wait.
    if (collider) collider->isTrigger = false;
    CanMove = true;
}

void PlayerMovement::OnDestroy() {
    Extension::SafeKill(_moveTween);
    Extension::SafeKill(_jumpTween);
    Extension::SafeKill(_keyActiveTween);
    // The handler captures this, so it has to leave the list before the figure is gone.
    if (_moveToken != 0) InputMgr::UnsubscribeOnMove(_moveToken);
    _moveToken = 0;
    // The event manager may be gone before the figure at shutdown, so it is asked for only while
    // it exists.
    if (EventManager::HasInstance()) {
        auto& bus = EventManager::instance();
        bus.RemoveEventListener(EventDefineEnum::GameUpdateTurn, this, &PlayerMovement::UpdateTurn);
        bus.RemoveEventListener(EventDefineEnum::UpdatePlayerMovementState, this,
                                &PlayerMovement::OnUpdatePlayerMovementState);
    }
}

// --- planning ---

void PlayerMovement::OnTouchMoveHandler(Direction direction) {
    // A figure that died in lava is only waiting for its respawn.
    if (!CanMove || _dead) return;
    // Kept for the further move that SetMovement may start once this one has ended.
    _lastSwipeDir = direction;
    swipeTimerCount = swipeTimer;
    Move(direction);
}

// Closes CanMove before planning, so no swipe can change the plan while it plays; ResetMove opens
// it again.
void PlayerMovement::Move(Direction direction) {
    if (slideSound) slideSound->Invoke();
    ++_amountOfSwipes;
    _playerMoves.clear();
    CanMove = false;
    GetMovementList(direction);
}

void PlayerMovement::GetMovementList(Direction direction) {
    _playerMoveSteps.clear();
    _loopCount = 0;
    if (GridManager) {
        // Nothing moves while the plan is worked out: the probes may share one reading of the room.
        game::GridManager::PlanScope plan(*GridManager);
        CheckNextPath(direction, MoveFirstStep, _playerMoveSteps, _currentFloor);
    }
    // The routine holds the plan by reference, not as a copy: _playerMoveSteps must stay untouched
    // until the routine has finished with it or has been stopped.
    if (gameObject()->activeSelf()) StartRoutine(SetMovement(_playerMoveSteps, direction));
}

void PlayerMovement::CheckNextPath(Direction direction, int stepIndex, std::vector<PlayerMoveStep>& moveSteps,
                                   int floor) {
    game::GridManager& grid = *GridManager;
    for (;;) {
        if (++_loopCount > kMaxPasses) {
            DebugHelper::Error(" death loop ");
            return;
        }
        const glm::vec2 from = moveSteps.empty() ? glm::vec2(transform()->position()) : moveSteps.back().TargetPosition;
        const glm::vec2 v = grid.GetDirectionVector(direction);

        PlayerMoveStep step;
        // Most passes slide over plain ground, which needs neither probe.
        if (stepIndex != 1 || !grid.PlainSlide(from, v, floor, step)) {
            PlayerMoveStep own = grid.GetMovement(from, v, floor, 0);
            if (own.PlayerState != PlayerState::Stuck) {
                if (own.ObjectToHit) own.ObjectToHit->RestInteractable();
                step = grid.GetMovement(from, v, floor, stepIndex);
            } else {
                step = own;
            }
        }
        // A probe that could not decide ends the plan rather than sending the figure nowhere.
        if (!step.HasChecked) break;
        moveSteps.push_back(step);
        floor = step.FloorIndex;

        if (step.PlayerState != PlayerState::Stuck) {
            if (step.PlayerState == PlayerState::InLava || step.PlayerState == PlayerState::Stop) break;
            stepIndex = 1;
            continue;
        }

        DebugHelper::Log("The player is stuck!");
        InteractableObject* object = step.ObjectToHit.Get();
        if (!object) break;
        const glm::vec2 objectPos(object->transform()->position());
        const bool isFirst = glm::distance(objectPos, glm::vec2(transform()->position())) < 0.1f;
        IStandOn* standOn = object->gameObject()->GetComponent<IStandOn>();
        const bool canWalk = standOn && standOn->CanWalk(step.Direction, isFirst);
        auto* fence = dynamic_cast<IFence*>(object);
        const bool hasOther = fence && fence->GetOtherInteractableObject(step.Direction) != nullptr;

        if (hasOther && !canWalk) {
            CheckNextPath(direction, 0, moveSteps, floor);
            break;
        }
        if (!canWalk) break;
        stepIndex = hasOther ? 0 : 1;
    }
    if (!moveSteps.empty())
        DebugHelper::Log("We found the end of the line with ", moveSteps.size(), " moves because of ",
                         ToString(moveSteps.back().PlayerState));
}

// --- execution ---

eng::Routine PlayerMovement::SetMovement(const std::vector<PlayerMoveStep>& plan, Direction _dir) {
    SetPlayerAnimation(GridManager ? GridManager->GetDirectionVector(_dir) : glm::vec2(0.0f));
    if (playerAnimator) playerAnimator->SetBool("isMoving", true);
    SetLook("hasLanded", false);
    _pushLook.Stop();
    SetLook("isPushing", false);

    PlayerMoveStep last;
    for (size_t i = 0; i < plan.size(); ++i) {
        // A copy: the routine waits below, and the plan may be replaced meanwhile.
        const PlayerMoveStep step = plan[i]; // NOLINT(performance-unnecessary-copy-initialization)
        last = step;
        // A jump step that goes down a floor is a fall. A landing shows until the figure moves
        // on, so also through the step of length zero against a wall that often follows it.
        const bool jump = step.MoveType == MoveType::Jump;
        const bool stays = !jump && glm::distance(glm::vec2(transform()->position()), step.TargetPosition) < 1e-3f;
        SetLook("isFalling", jump && step.FloorIndex < _currentFloor);
        SetLook("isJumping", jump && step.FloorIndex >= _currentFloor);
        if (!stays) SetLook("hasLanded", false);
        const float d = DoMovement(step);
        if (step.FloorIndex != _currentFloor) {
            DebugHelper::Log("There is a floor change!");
            ChangeFloor(step.FloorIndex, d);
        }
        SetSortOrder();
        co_await eng::WaitForSeconds{d};
        if (jump && step.PlayerState != PlayerState::InLava) SetLook("hasLanded", true);
        const bool died = i + 1 == plan.size() && ArriveDestination(step);
        if (!died && step.ObjectToHit) step.ObjectToHit->Interact(step.Direction, this);
        if (auto* block = dynamic_cast<MovingBlock*>(step.ObjectToHit.Get()); !died && block && block->IsMoving())
            _pushLook = StartRoutine(PushLook(block));
    }
    ResetMove();

    // A lock that toggled during the move lets the figure go on, unless it ended against a stop
    // or died: a dead figure only waits for its respawn.
    if (canUpdatePlayerMovementState && !_dead && last.PlayerState != PlayerState::Stop) {
        canUpdatePlayerMovementState = false;
        Move(_lastSwipeDir);
    }
}

float PlayerMovement::DoMovement(const PlayerMoveStep& step) {
    const glm::vec3 target(step.TargetPosition, 0.0f);
    const bool jump = step.MoveType == MoveType::Jump;
    for (auto* trail : {trail1.Get(), trail2.Get()})
        if (trail) trail->emitting = !jump;
    const float duration = (jump ? 2.0f * moveSpeed : moveSpeed) / GameSettingsConfigData::GameTimeRate();
    _moveTween = eng::DOMove(transform(), target, duration).SetEase(eng::Ease::Linear);
    if (jump && playerVisual) {
        eng::Transform* visual = playerVisual->transform();
        _jumpTween = eng::DOLocalJump(visual, visual->localPosition(), kHopPower, 1, duration);
    }
    return _moveTween.Duration();
}

bool PlayerMovement::ArriveDestination(const PlayerMoveStep& step) {
    if (step.PlayerState == PlayerState::InLava) {
        ENG_LOG_INFO("DIIEEE");
        _dead = true;
        StartRoutine(PlayerDie());
        return true;
    }
    InteractableObject* object = step.ObjectToHit.Get();
    if (object && object->InteractableType == InteractableType::KeyLockedDoor) {
        // Every carried key is spent on the door, one hit per key.
        for (int i = static_cast<int>(inventory.size()) - 1; i >= 0; --i) {
            if (inventory[i] != CollectibleType::Key) continue;
            Extension::SafeKill(_keyActiveTween);
            if (_keyObject) _keyObject->SetActive(false);
            object->Interact(step.Direction, this, CollectibleType::Key);
            inventory.erase(inventory.begin() + i);
        }
    }
    const eng::AnimationCurve intensity = eng::AnimationCurve::Linear(0.0f, 1.0f, cameraShakeLength, 0.0f);
    CameraShakeMgr::Shake(eng::Camera::main(),
                          glm::vec3(step.Direction.x * cameraShakeStrength, step.Direction.y * cameraShakeStrength,
                                    0.0f),
                          &intensity, std::nullopt);
    TriggerDustEffect(step.Direction);
    if (playerAnimator) playerAnimator->SetBool("isMoving", false);
    SetLook("isJumping", false);
    SetLook("isFalling", false);
    SetPlayerAnimation(step.Direction);
    return false;
}

void PlayerMovement::TriggerDustEffect(glm::vec2 hitDir) {
    if (!fxDustHit) return;
    const glm::vec3 at = transform()->position();
    // Through the effect manager, so each puff goes once its lifetime is up (or at level end)
    // instead of one more object staying behind per arrival.
    EffectData* dust =
        EffectManager::Instance()->PlayEffect({at.x + 0.5f * hitDir.x, at.y + 0.5f * hitDir.y, 0.0f}, fxDustHit.Get());
    if (!dust) return;
    dust->transform()->SetRotation(LookRotation({hitDir.x, hitDir.y, 0.0f}, {0.0f, 0.0f, 1.0f}));
}

void PlayerMovement::ResetMove() {
    CanMove = true;
    // The objects hit in the plan are reset before the list that names them is cleared.
    for (auto& step : _playerMoveSteps)
        if (step.ObjectToHit) step.ObjectToHit->RestInteractable();
    _playerMoveSteps.clear();
    SetSortOrder();
}

void PlayerMovement::ChangeFloor(int amount, float delayTime) {
    if (!gameObject()->activeInHierarchy()) return;
    ENG_LOG_INFO("The new floor is {}", amount);
    // Going down, the figure keeps the upper floor's layer until its step has ended.
    const float wait = amount < _currentFloor ? moveSpeed / GameSettingsConfigData::GameTimeRate() + delayTime : 0.0f;
    ++_pendingLayerChanges;
    StartRoutine(ChangeLayer(amount, wait));
    _currentFloor = amount;
}

eng::Routine PlayerMovement::ChangeLayer(int floor, float time) {
    co_await eng::WaitForSeconds{time};
    // If the floor has no container, the figure keeps its parent and just the layer names change.
    if (ObjectManager)
        if (eng::Transform* container = ObjectManager->GetFloorTransformByIndex(floor))
            transform()->SetParent(container, true);
    if (sortingGroup) sortingGroup->sortingLayerName = "Interactions" + std::to_string(floor);
    if (reflectionSortingGroup) reflectionSortingGroup->sortingLayerName = "Floor" + std::to_string(floor);
    --_pendingLayerChanges;
}

void PlayerMovement::SetSortOrder() {
    if (!sortingGroup) return;
    const glm::vec3 p = transform()->position();
    // The formula of ObjectManager::SortInteractableLayer, raised by 12. At (1.5, 2) the figure
    // gets -173 against -185 for an object on the same spot, so it is drawn in front of it, but
    // still behind one a unit lower at -85.
    sortingGroup->sortingOrder = static_cast<int>(std::trunc(10.0f * p.x - 100.0f * p.y + 10.0f)) + 2;
}

void PlayerMovement::SetPlayerAnimation(glm::vec2 dir) {
    // A zero vector has no direction and would normalize to NaN, so it is passed on as zero.
    const glm::vec2 n = glm::length(dir) < 1e-5f ? glm::vec2(0.0f) : glm::normalize(dir);
    if (playerAnimator) {
        playerAnimator->SetFloat("xMovement", n.x);
        playerAnimator->SetFloat("yMovement", n.y);
    }
    // Read before the key is hidden, so a key that was not showing does not appear. A second turn
    // within the half second finds it hidden and starts no new call; the first one still brings it
    // back.
    const bool shown = _keyObject && _keyObject->activeInHierarchy();
    if (_keyObject) _keyObject->SetActive(false);
    if (shown) {
        // A turn hides the carried key for a moment.
        _keyActiveTween = eng::DelayedCall(kKeyHiddenAfterTurn, [this] {
                              if (_keyObject) _keyObject->SetActive(true);
                          }).SetLink(this);
    }
}

// An animator that lacks the parameter is left alone, so a look can be absent from it without harm
// to the move.
void PlayerMovement::SetLook(const char* name, bool value) {
    if (playerAnimator && playerAnimator->HasParameter(name)) playerAnimator->SetBool(name, value);
}

// The Ref is taken by value, so it lives as long as the routine does, and a block destroyed while
// moving ends the loop.
eng::Routine PlayerMovement::PushLook(eng::Ref<MovingBlock> block) {
    SetLook("hasLanded", false);
    SetLook("isPushing", true);
    while (block && block->IsMoving()) co_await eng::NextFrame{};
    SetLook("isPushing", false);
}

void PlayerMovement::PlayMovingAnimation(bool isMoving) {
    if (playerAnimator) playerAnimator->SetBool("isMoving", isMoving);
}

void PlayerMovement::AddToInventory(CollectibleType collectible) {
    inventory.push_back(collectible);
    if (collectible == CollectibleType::Key && _keyObject) _keyObject->SetActive(true);
}

eng::Routine PlayerMovement::PlayerDie() {
    auto& progress = GameDataManager::instance();
    progress.SetDeathCounts(progress.DeathCounts() + 1);
    _amountOfSwipes = 0;
    ++_amountOfDeaths;
    if (auto* effect = GetComponent<PlayEffectWhenDestroy>()) effect->Death(DeathReason::Lava);
    co_await eng::NextFrame{};
    if (playerVisual) playerVisual->SetActive(false);
    co_await eng::WaitForSeconds{kRespawnDelay / GameSettingsConfigData::GameTimeRate()};
    AdvertiseManager::instance().WhenDeath();
    Respawn();
}

// The figure does not come back itself: it asks for the current level to be loaded and then
// destroys its own game object.
void PlayerMovement::Respawn() {
    EventManager::instance().TriggerEvent(EventDefineEnum::LoadGameByLevel, GameDataManager::instance().CurrentLevel(),
                                          false);
    eng::Destroy(gameObject());
}

void PlayerMovement::UpdateTurn() {}

// Just notes the event; SetMovement reads the flag once its plan has played out.
void PlayerMovement::OnUpdatePlayerMovementState() { canUpdatePlayerMovementState = true; }

bool PlayerMovement::IsAtRest() const {
    // Each condition stands for something that would still alter the figure later: a waiting layer
    // change would move it to another parent, and the key's delayed call would show the key.
    return CanMove && !_dead && _pendingLayerChanges == 0 && _playerMoveSteps.empty() && !_moveTween.IsActive() &&
           !_jumpTween.IsActive() && !_keyActiveTween.IsActive() && gameObject()->activeInHierarchy();
}

void PlayerMovement::SaveRestState(RestStateWriter& out) const {
    // The last swipe's direction is only read within that swipe: not part of a rest.
    out.Put(_currentFloor);
    out.Put(MoveFirstStep);
    out.Put(canUpdatePlayerMovementState);
    out.Put(static_cast<std::int32_t>(inventory.size()));
    for (CollectibleType item : inventory) out.Put(static_cast<std::int32_t>(item));
    out.Put(sortingGroup ? sortingGroup->sortingOrder : 0);
    // Which way the figure faces is all a bump into a wall changes: a look, not play.
    out.PutLookFloat(playerAnimator ? playerAnimator->GetFloat("xMovement") : 0.0f);
    out.PutLookFloat(playerAnimator ? playerAnimator->GetFloat("yMovement") : 0.0f);
}

// The routines are stopped before the plan is cleared, because SetMovement reads _playerMoveSteps
// by reference.
void PlayerMovement::LoadRestState(RestStateReader& in) {
    // A death or a move under way ends here, silently.
    StopAllRoutines();
    Extension::SafeKill(_moveTween);
    Extension::SafeKill(_jumpTween);
    Extension::SafeKill(_keyActiveTween);
    _dead = false;
    // A ChangeLayer that was stopped cannot count itself down, and a leftover count would keep
    // IsAtRest false for good.
    _pendingLayerChanges = 0;
    _playerMoveSteps.clear();
    _playerMoves.clear();
    CanMove = true;
    swipeTimerCount = 0.0f;

    _currentFloor = in.Get();
    MoveFirstStep = in.Get();
    canUpdatePlayerMovementState = in.GetBool();
    // A negative size becomes an empty inventory instead of a huge unsigned number.
    inventory.resize(static_cast<std::size_t>(std::max(0, in.Get())));
    for (CollectibleType& item : inventory) item = static_cast<CollectibleType>(in.Get());
    // Read whether or not there is something to apply them to, so the reader moves on by the same
    // amount as the writer did.
    const int order = in.Get();
    const float x = in.GetFloat();
    const float y = in.GetFloat();
    if (sortingGroup) {
        // Set directly and not through ChangeFloor, which would start a routine and leave the
        // figure not at rest.
        sortingGroup->sortingLayerName = "Interactions" + std::to_string(_currentFloor);
        sortingGroup->sortingOrder = order;
    }
    if (reflectionSortingGroup) reflectionSortingGroup->sortingLayerName = "Floor" + std::to_string(_currentFloor);
    if (playerAnimator) {
        playerAnimator->SetFloat("xMovement", x);
        playerAnimator->SetFloat("yMovement", y);
        playerAnimator->SetBool("isMoving", false);
    }
    for (const char* look : {"isJumping", "isFalling", "hasLanded", "isPushing"}) SetLook(look, false);
}
} // namespace game
