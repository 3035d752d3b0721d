#pragma once

#include <optional>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/data/AnimationCurve.h"

namespace eng {
class Camera;
}

namespace game {

// Shakes a camera around its resting position, following an intensity curve. The shake adds
// this component to the camera and removes it when it ends, so a camera is shaking exactly
// while it carries one. Shakes happen only while the player's "Shake" setting is on.
class CameraShakeMgr : public eng::Component {
    ENG_COMPONENT(CameraShakeMgr)

public:
    // A straight fade from intensity 1 to 0 over `time` seconds.
    static void Shake(eng::Camera* camera, const glm::vec3& amount, float time);
    // Starts or restarts a shake; a curve without length (none, no keys, last key at 0) ends a
    // running shake instead. With `holdAtTime` the shake stays at that point until stopped.
    static void Shake(eng::Camera* camera, const glm::vec3& amount, const eng::AnimationCurve* intensityCurve,
                      std::optional<float> holdAtTime);
    // Ends the shake now (time <= 0) or fades it out from where it is over `time` seconds.
    static void Stop(eng::Camera* camera, float time);
    static bool IsShaking(eng::Camera* camera);
    static bool DoesCurveHaveZeroTime(const eng::AnimationCurve* intensityCurve);

    void Update(float dt) override;

    void StartShake(const glm::vec3& amount, const eng::AnimationCurve& intensityCurve, std::optional<float> holdAtSec);
    float ComputeIntensity() const;
    bool IsHolding() const;
    void UpdateShake();
    // Puts the camera back at rest and removes this component.
    void DestroyShake();

private:
    // The live shake on `camera`: one that DestroyShake ended no longer counts, even though the
    // engine removes it only at the end of the frame.
    static CameraShakeMgr* Find(eng::Camera* camera);

    glm::vec3 m_amount{0.0f};
    float m_durationSec = 0.0f;
    float m_progressSec = 0.0f;
    glm::vec3 m_initialPos{0.0f};
    bool m_started = false;
    std::optional<float> m_holdAtSec;
    eng::AnimationCurve m_intensityCurve;
    bool _ended = false;
};

} // namespace game
