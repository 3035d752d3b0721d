#pragma once

#include <functional>

#include <glm/glm.hpp>

#include "engine/tween/Tween.h"

namespace eng {

class Transform;

// The tween factories: free functions that start a tween on the current engine's TweenManager
// and return its handle, which sets it up further and can kill it:
//
//     eng::DOLocalMove(transform(), target, 0.3f).SetEase(eng::Ease::Linear).OnComplete([this] { Land(); });
//     eng::DelayedCall(1.0f, [this] { ShowHint(); }).SetLink(this);
//
// Every tween eases with OutQuad unless told otherwise; punches and shakes carry their own fade
// and run Linear. A tween takes its start value when it starts (after its delay) and ends on
// its exact end value. Those bound to a Transform die with its object (OnKill runs). A tween
// started during Update or a routine first advances in this frame's tween pass; one started
// from a tween callback, in the next frame's.

// World position.
Tween DOMove(Transform* target, const glm::vec3& worldTarget, float duration);
Tween DOLocalMove(Transform* target, const glm::vec3& localTarget, float duration);
// Moves to endLocal while hopping numJumps times, each a parabola rising jumpPower along y.
Tween DOLocalJump(Transform* target, const glm::vec3& endLocal, float jumpPower, int numJumps, float duration);

// Oscillates around the start along `punch` and comes back to rest exactly on it. vibrato:
// swings per second; elasticity in [0, 1]: how far each swing goes back past the start.
Tween DOPunchPosition(Transform* target, const glm::vec3& punch, float duration, int vibrato = 10,
                      float elasticity = 1.0f);
Tween DOPunchScale(Transform* target, const glm::vec3& punch, float duration, int vibrato = 10,
                   float elasticity = 1.0f);
// punch is in Euler degrees.
Tween DOPunchRotation(Transform* target, const glm::vec3& punch, float duration, int vibrato = 10,
                      float elasticity = 1.0f);

// Random shake of the local position around the start (eng::Random), ending exactly on it.
// vibrato: shakes per second; randomness: degrees each shake may turn away from straight back
// (0..180); fadeOut: the shake dies down instead of stopping at full strength.
Tween DOShakePosition(Transform* target, float duration, const glm::vec3& strength, int vibrato = 10,
                      float randomness = 90.0f, bool fadeOut = true);
// A float strength shakes in the xy plane: z stays put, as sorting may rely on it.
Tween DOShakePosition(Transform* target, float duration, float strength = 1.0f, int vibrato = 10,
                      float randomness = 90.0f, bool fadeOut = true);
// The same shake for any vec3 (the camera's offset): getter read once at the start, setter
// called every frame. Not bound to anything: SetLink it to the owner.
Tween DOShake(std::function<glm::vec3()> getter, std::function<void(const glm::vec3&)> setter, float duration,
              const glm::vec3& strength, int vibrato = 10, float randomness = 90.0f, bool fadeOut = true);
Tween DOShake(std::function<glm::vec3()> getter, std::function<void(const glm::vec3&)> setter, float duration,
              float strength = 1.0f, int vibrato = 10, float randomness = 90.0f, bool fadeOut = true);

// Local scale.
Tween DOScale(Transform* target, const glm::vec3& endScale, float duration);
Tween DOScale(Transform* target, float endScale, float duration);

// A value from `from` to `to`, handed to onUpdate every frame (last with exactly `to`).
// Not bound to anything: SetLink it to the owner.
Tween DOFloat(float from, float to, float duration, std::function<void(float)> onUpdate);

// Calls `callback` once after `delay` seconds; by default on unscaled time, so a paused game
// still gets it. Kill() cancels it; Kill(true) calls it now.
Tween DelayedCall(float delay, std::function<void()> callback, bool ignoreTimeScale = true);

} // namespace eng
