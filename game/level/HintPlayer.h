#pragma once

#include <functional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/ConfigurableEvent.h"
#include "engine/tween/Tween.h"

namespace game {

class PlayerMovement;

// The hint figure: walks a recorded path point by point, pausing at each point between the
// first and the last. Its PlayerMovement only animates it; it is never initialised, so it does
// not listen to swipes.
class HintPlayer : public eng::Component {
    ENG_COMPONENT(HintPlayer)

public:
    void Reflect(eng::FieldVisitor& f) override;
    void OnDestroy() override;

    void Initialize() {}
    // Walks from path[0] (where the figure stands) through every following point; callBack runs
    // at the last one.
    void Move(const std::vector<glm::vec3>& path, std::function<void()> callBack);
    void OnWaypointChange(int pointIndex);
    // Walks to path[index] from path[index - 1].
    void MovePoint(int index);
    // Stops the walk and removes the figure.
    void Dispose();

    const std::vector<glm::vec3>& path() const { return _path; }
    float moveTime() const { return _moveTime; }

    eng::Ref<PlayerMovement> _playerMovement;
    float _moveSpeed = 6.0f; // world units per second
    float waitBetweenMove = 0.5f;
    eng::ConfigurableEvent _completeHintMoveEvent;

private:
    void PlayMovingAnimation(bool moving);
    void Face(glm::vec3 direction);

    float _moveTime = 5.0f;
    eng::Tween _moveTween;
    eng::Tween _waitTween;
    std::vector<glm::vec3> _path;
    std::function<void()> _moveComplete;
};

} // namespace game
