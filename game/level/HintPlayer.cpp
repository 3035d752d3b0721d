#include "game/level/HintPlayer.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/data/FieldVisitor.h"
#include "engine/tween/Tweens.h"
#include "game/core/DebugHelper.h"
#include "game/core/Extension.h"
#include "game/grid/InputController.h"
#include "game/grid/PlayerMovement.h"

namespace game {

void HintPlayer::Reflect(eng::FieldVisitor& f) {
    f("_playerMovement", _playerMovement);
    f("_moveSpeed", _moveSpeed);
    f("waitBetweenMove", waitBetweenMove);
    f("_completeHintMoveEvent", _completeHintMoveEvent);
}

void HintPlayer::OnDestroy() {
    Extension::SafeKill(_moveTween);
    Extension::SafeKill(_waitTween);
}

void HintPlayer::Move(const std::vector<glm::vec3>& path, std::function<void()> callBack) {
    _path = path;
    _moveComplete = std::move(callBack);
    PlayMovingAnimation(true);
    MovePoint(1);
}

void HintPlayer::MovePoint(int index) {
    if (index < 1 || index >= static_cast<int>(_path.size())) {
        DebugHelper::Error("length is too short");
        return;
    }
    Extension::SafeKill(_moveTween);
    const glm::vec3 from = _path[index - 1];
    const glm::vec3 to = _path[index];
    Face(to - from);
    PlayMovingAnimation(true);
    _moveTime = glm::distance(from, to) / _moveSpeed;
    // Walking runs in game time; only the pauses ignore the time scale.
    _moveTween = eng::DOMove(transform(), to, _moveTime).SetEase(eng::Ease::Linear).OnComplete([this, index] {
        OnWaypointChange(index);
    });
}

void HintPlayer::OnWaypointChange(int pointIndex) {
    // With three points, index 1 pauses here (2 < 3) and index 2 falls through to the end of the
    // walk.
    if (pointIndex + 1 < static_cast<int>(_path.size())) {
        PlayMovingAnimation(false);
        Face(_path[pointIndex] - _path[pointIndex - 1]);
        _waitTween = eng::DelayedCall(
                         waitBetweenMove,
                         [this, pointIndex] {
                             PlayMovingAnimation(true);
                             MovePoint(pointIndex + 1);
                         },
                         true)
                         .SetLink(this);
        return;
    }
    // Taken out first: the callback may dispose of us and start another hint.
    auto done = std::exchange(_moveComplete, nullptr);
    if (done) done();
    _completeHintMoveEvent.Invoke();
    InputController::CanMove = true;
}

// Both tweens are stopped first, since their callbacks use this component.
void HintPlayer::Dispose() {
    Extension::SafeKill(_moveTween);
    Extension::SafeKill(_waitTween);
    eng::Destroy(gameObject());
}

void HintPlayer::PlayMovingAnimation(bool moving) {
    if (_playerMovement) _playerMovement->PlayMovingAnimation(moving);
}

void HintPlayer::Face(glm::vec3 direction) {
    if (_playerMovement) _playerMovement->SetPlayerAnimation({direction.x, direction.y});
}

} // namespace game
