#pragma once

#include <cstdint>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace game {

enum class FollowType : int32_t { Horizontal = 0, Vertical = 1 };

// A follow camera with look-ahead: it glides after its target along one axis and, when the
// target moves sideways quickly, looks a little ahead of it.
class Camera2DFollow : public eng::Component {
    ENG_COMPONENT(Camera2DFollow)

public:
    void Reflect(eng::FieldVisitor& f) override;
    void Start() override;
    void Update(float dt) override;

    eng::Ref<eng::Transform> target;
    float damping = 1.0f;
    float lookAheadFactor = 3.0f;
    float lookAheadReturnSpeed = 0.5f;
    float lookAheadMoveThreshold = 0.1f;
    FollowType type = FollowType::Horizontal;
    // When true the camera stays where it is.
    bool m_canFollowing = false;

    const glm::vec3& lookAheadPos() const { return m_LookAheadPos; }

private:
    float m_OffsetZ = 0.0f;
    glm::vec3 m_LastTargetPosition{0.0f};
    glm::vec3 m_CurrentVelocity{0.0f};
    glm::vec3 m_LookAheadPos{0.0f};
};

} // namespace game
