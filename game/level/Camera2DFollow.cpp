/*
 * Moves a camera after a target with spring smoothing on one axis, keeping the z distance it had
 * at the start. Start needs the target to be set, since it records that distance and the first
 * target position. Update turns the target's movement since the last recorded position into a
 * look-ahead offset, builds the aim from it, and leaves the spring velocity and the new target
 * position for the next frame.
 */
#include "game/level/Camera2DFollow.h"

#include <algorithm>
#include <cmath>

#include "engine/data/FieldVisitor.h"

namespace game {

namespace {

constexpr eng::EnumName<FollowType> kFollowTypeNames[] = {
    {FollowType::Horizontal, "Horizontal"},
    {FollowType::Vertical, "Vertical"},
};

glm::vec3 MoveTowards(const glm::vec3& current, const glm::vec3& aim, float maxStep) {
    const glm::vec3 delta = aim - current;
    const float distance = glm::length(delta);
    // Tested before the division below, which a zero distance would break.
    if (distance <= maxStep || distance == 0.0f) return aim;
    return current + delta / distance * maxStep;
}

// Critically damped spring towards `aim` (the usual game "smooth damp"); `velocity` carries over
// from frame to frame. It never overshoots the aim.
glm::vec3 SmoothDamp(const glm::vec3& current, const glm::vec3& aim, glm::vec3& velocity, float smoothTime, float dt) {
    if (dt <= 0.0f) return current;
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * dt;
    // Approximates exp(-x): with smoothTime 1 and dt 0.1, x is 0.2 and decay 0.8189, against
    // 0.8187 for the exponential.
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const glm::vec3 change = current - aim;
    const glm::vec3 temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * decay;
    glm::vec3 result = aim + (change + temp) * decay;
    // Positive when the step went past the aim: from 0 towards 10, a result of 10.2 gives 10 * 0.2
    // = 2, so the step ends on the aim.
    if (glm::dot(aim - current, result - aim) > 0.0f) {
        result = aim;
        velocity = glm::vec3(0.0f);
    }
    return result;
}

} // namespace

void Camera2DFollow::Reflect(eng::FieldVisitor& f) {
    f("target", target);
    f("damping", damping);
    f("lookAheadFactor", lookAheadFactor);
    f("lookAheadReturnSpeed", lookAheadReturnSpeed);
    f("lookAheadMoveThreshold", lookAheadMoveThreshold);
    f.Enum("type", type, kFollowTypeNames);
    f("m_canFollowing", m_canFollowing);
}

void Camera2DFollow::Start() {
    eng::Transform* followed = target.Get();
    if (!followed) return;
    m_LastTargetPosition = followed->position();
    m_OffsetZ = transform()->position().z - followed->position().z;
    transform()->SetParent(nullptr, true);
}

void Camera2DFollow::Update(float dt) {
    eng::Transform* followed = target.Get();
    if (m_canFollowing || !followed) return;
    const glm::vec3 targetPos = followed->position();
    const float dx = targetPos.x - m_LastTargetPosition.x;
    // The threshold is a distance per Update, not a speed. Below it the offset shrinks at a steady
    // rate: with the defaults, 3 units at 0.5 per second are gone after 6 seconds.
    if (std::abs(dx) > lookAheadMoveThreshold)
        m_LookAheadPos = glm::vec3(lookAheadFactor * (dx > 0.0f ? 1.0f : -1.0f), 0.0f, 0.0f);
    else
        m_LookAheadPos = MoveTowards(m_LookAheadPos, glm::vec3(0.0f), lookAheadReturnSpeed * dt);

    const glm::vec3 aim = targetPos + m_LookAheadPos + glm::vec3(0.0f, 0.0f, m_OffsetZ);
    const glm::vec3 current = transform()->position();
    const glm::vec3 p = SmoothDamp(current, aim, m_CurrentVelocity, damping, dt);
    if (type == FollowType::Horizontal)
        transform()->SetPosition({p.x, current.y, p.z});
    else
        transform()->SetPosition({current.x, p.y, p.z});
    m_LastTargetPosition = targetPos;
}

} // namespace game
