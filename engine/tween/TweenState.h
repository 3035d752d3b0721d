#pragma once

#include <cstdint>
#include <functional>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

namespace eng {

enum class TweenKind : uint8_t {
    Move, // world position
    LocalMove,
    LocalJump,
    PunchPosition,
    PunchScale,
    PunchRotation, // amount is Euler degrees
    ShakePosition, // local position
    ShakeValue,    // a vec3 behind a getter and a setter
    Scale,         // local scale
    Float,         // from.x to to.x through onFloat
    Call,          // no value: only the delay and the action
};

// One tween's data and stepping, kept by the TweenManager. Engine only: game code holds Tween
// handles. Fields are plain data so a frame costs no allocation and, apart from value tweens'
// setters, no std::function call.
struct TweenState {
    TweenKind kind = TweenKind::Call;
    Ease ease = Ease::OutQuad;
    LoopType loopType = LoopType::Restart;
    bool alive = true;
    bool started = false; // start value taken (after the delay)
    bool ignoreTimeScale = false;
    bool bound = false;  // target must stay alive
    bool linked = false; // link must stay alive
    bool fadeOut = true;
    bool inCallback = false; // a setter or getter of this tween is running
    uint32_t generation = 0;
    int loops = 1;         // -1: forever
    float duration = 0.0f; // of one loop
    float delay = 0.0f;
    double elapsed = 0.0; // since the first advance, delay included

    Ref<Transform> target;
    Ref<Object> link;
    glm::vec3 from{0.0f};
    glm::vec3 to{0.0f};
    glm::quat fromRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 amount{0.0f}; // punch vector or shake strength
    float jumpPower = 0.0f;
    float elasticity = 1.0f;
    float randomness = 0.0f; // degrees
    int count = 1;           // jumps, punch half-waves or shake segments

    // The shake's current segment, drawn as it is reached so no buffer is kept per tween.
    int segment = -1;
    glm::vec3 segmentFrom{0.0f};
    glm::vec3 segmentTo{0.0f};
    float segmentAngle = 0.0f;

    std::function<void(float)> onFloat;
    std::function<glm::vec3()> getValue;
    std::function<void(const glm::vec3&)> setValue;
    std::function<void()> action; // a delayed call's callback
    std::function<void()> onComplete;
    std::function<void()> onKill;

    // Alive, and neither its target nor its link has been destroyed.
    bool IsActive() const { return alive && !LinkLost(); }
    bool LinkLost() const { return (bound && !target) || (linked && !link); }
    float TotalDuration() const;

    void Advance(double dt);
    // Ends the tween: at its end value with OnComplete when `complete`, then OnKill.
    void Finish(bool complete);
    // Ends it with no callback at all (shutdown).
    void Drop();

private:
    void Startup();
    double LoopProgress(double local) const;
    double FinalProgress() const;
    void Apply(double progress);
    glm::vec3 PunchOffset(float q) const;
    glm::vec3 ShakeOffset(float q);
    glm::vec3 ShakePoint(int index);
    void SetValue(const glm::vec3& value);
    void SetFloat(float value);
    void EndCallback();
    void ReleaseSetters();
};

} // namespace eng
