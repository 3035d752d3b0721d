/*
 * Jitters a camera at random around its resting position, with a curve scaling the width over
 * time. The static calls look up the live shake on a camera and reuse it, or add one when a new
 * shake needs it. StartShake then loads the curve and rewinds the clock, and Update draws offsets
 * until the curve runs out, unless the shake is held. The resting position is captured once, and
 * DestroyShake restores it.
 */
#include "game/level/CameraShakeMgr.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "game/level/GameSettingsConfigData.h"

namespace game {

void CameraShakeMgr::Shake(eng::Camera* camera, const glm::vec3& amount, float time) {
    const eng::AnimationCurve curve = eng::AnimationCurve::Linear(0.0f, 1.0f, time, 0.0f);
    Shake(camera, amount, &curve, std::nullopt);
}

void CameraShakeMgr::Shake(eng::Camera* camera, const glm::vec3& amount, const eng::AnimationCurve* intensityCurve,
                           std::optional<float> holdAtTime) {
    // The player's setting is checked only when a shake is requested; Stop works whether it is on
    // or off.
    if (!camera || !GameSettingsConfigData::GetSaveData(GameSettingType::Shake)) return;
    CameraShakeMgr* shake = Find(camera);
    // Also true for a null curve, and both branches below then return, so the dereference at the
    // end only sees a real curve.
    const bool zeroTime = DoesCurveHaveZeroTime(intensityCurve);
    if (!shake) {
        if (zeroTime) return;
        shake = camera->gameObject()->AddComponent<CameraShakeMgr>();
    } else if (zeroTime) {
        shake->DestroyShake();
        return;
    }
    shake->StartShake(amount, *intensityCurve, holdAtTime);
}

void CameraShakeMgr::Stop(eng::Camera* camera, float time) {
    CameraShakeMgr* shake = camera ? Find(camera) : nullptr;
    if (!shake) return;
    if (time <= 0.0f) {
        shake->DestroyShake();
        return;
    }
    // The arguments are evaluated before StartShake rewinds the clock, so the fade begins at the
    // intensity of this moment: from 0.5 over 2 seconds it is at 0.25 after one. Passing no hold
    // time lets a held shake run out.
    shake->StartShake(shake->m_amount, eng::AnimationCurve::Linear(0.0f, shake->ComputeIntensity(), time, 0.0f),
                      std::nullopt);
}

bool CameraShakeMgr::IsShaking(eng::Camera* camera) { return camera && Find(camera); }

bool CameraShakeMgr::DoesCurveHaveZeroTime(const eng::AnimationCurve* intensityCurve) {
    // The order matters: back() may only be called once the curve is known to have keys.
    return !intensityCurve || intensityCurve->length() == 0 || intensityCurve->keys().back().time <= 0.0f;
}

CameraShakeMgr* CameraShakeMgr::Find(eng::Camera* camera) {
    std::vector<CameraShakeMgr*> shakes;
    camera->gameObject()->GetComponents(shakes);
    for (CameraShakeMgr* shake : shakes)
        if (!shake->_ended) return shake;
    return nullptr;
}

void CameraShakeMgr::StartShake(const glm::vec3& amount, const eng::AnimationCurve& intensityCurve,
                                std::optional<float> holdAtSec) {
    m_holdAtSec = holdAtSec;
    m_amount = amount;
    m_intensityCurve = intensityCurve;
    // A shake that restarts a running one keeps the first resting position.
    if (!m_started) {
        m_started = true;
        m_initialPos = transform()->position();
    }
    m_progressSec = 0.0f;
    m_durationSec = m_intensityCurve.length() > 0 ? m_intensityCurve.keys().back().time : 0.0f;
}

void CameraShakeMgr::Update(float /*dt*/) {
    if (_ended) return;
    if (m_progressSec >= m_durationSec && !IsHolding())
        DestroyShake();
    else
        UpdateShake();
}

float CameraShakeMgr::ComputeIntensity() const { return m_intensityCurve.Evaluate(m_progressSec); }

// A hold time beyond the curve's end never takes effect, because progress is capped at the
// duration.
bool CameraShakeMgr::IsHolding() const { return m_holdAtSec && m_progressSec >= *m_holdAtSec; }

void CameraShakeMgr::UpdateShake() {
    const float intensity = ComputeIntensity();
    glm::vec3 offset(0.0f);
    for (int axis = 0; axis < 3; ++axis) {
        // The bound's sign does not matter: a shake to the left jitters as widely as one to the right.
        const float bound = std::abs(intensity * m_amount[axis]);
        // With intensity 0.5 and an amount of -2 the bound is 1, so the offset falls between -1
        // and 1.
        offset[axis] = eng::Random::Range(-bound, bound);
    }
    transform()->SetPosition(m_initialPos + offset);
    // Time moves on after drawing, so the hold begins at the first step at or past its mark: for
    // 0.5 in steps of 0.2, near 0.6.
    if (!IsHolding()) m_progressSec = std::min(m_progressSec + eng::Time::deltaTime(), m_durationSec);
}

void CameraShakeMgr::DestroyShake() {
    if (_ended) return;
    _ended = true;
    if (m_started) transform()->SetPosition(m_initialPos);
    eng::Destroy(this);
}

} // namespace game
