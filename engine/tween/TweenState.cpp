#include "engine/tween/TweenState.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <utility>

#include "engine/core/Random.h"

namespace eng {

namespace {
// Frame steps accumulate in double; this keeps a 0.5 s tween at exactly 30 frames of 1/60 s.
constexpr double kEndSlack = 1e-6;

// Returns b itself at the end, because a + (b - a) can miss it by a rounding.
glm::vec3 Lerp(const glm::vec3& a, const glm::vec3& b, float q) { return q >= 1.0f ? b : a + (b - a) * q; }
float Lerp(float a, float b, float q) { return q >= 1.0f ? b : a + (b - a) * q; }
} // namespace

float TweenState::TotalDuration() const {
    return loops < 0 ? std::numeric_limits<float>::infinity() : duration * static_cast<float>(loops);
}

void TweenState::Advance(double dt) {
    if (LinkLost()) {
        Finish(false);
        return;
    }
    elapsed += dt;
    const double local = elapsed - delay;
    // Nothing is read or written during the delay, so the start value is the one in force when the
    // delay ends.
    if (local + kEndSlack < 0.0) return;
    if (!started) {
        Startup();
        // Startup may call getValue, and that callback can kill this very tween.
        if (!alive) return;
    }
    // With a duration of 0.5, two loops and a delay of 0.2, this holds once elapsed reaches 1.2.
    // One large step can start and finish the tween in the same call. Endless loops have a
    // negative count and never get here.
    if (loops > 0 && local + kEndSlack >= static_cast<double>(duration) * loops) {
        Finish(true);
        return;
    }
    Apply(LoopProgress(local));
}

void TweenState::Finish(bool complete) {
    if (!alive) return;
    // Cleared before anything else runs, so a nested Finish or Drop from a callback returns at
    // once.
    alive = false;
    // With the link lost, completion turns into a plain kill: no final value and no onComplete,
    // but onKill still runs.
    complete = complete && !LinkLost();
    // Held across the final apply so a getter's or setter's own bookkeeping leaves them be.
    const bool outer = !inCallback;
    inCallback = true;
    if (complete) {
        // Completing during the delay still needs the start value, since punches, shakes and even
        // yoyo counts end on it.
        if (!started) Startup();
        Apply(FinalProgress());
    }
    // When Finish was called from inside a setter, that std::function is still executing and must
    // not be destroyed here; EndCallback releases it after it returns.
    if (outer) {
        inCallback = false;
        ReleaseSetters();
    }
    target = nullptr;
    link = nullptr;
    // Moving the callbacks into locals empties the state first and keeps each one in existence
    // while it runs, even if the state is reused meanwhile.
    std::function<void()> doAction = std::exchange(action, nullptr);
    std::function<void()> doComplete = std::exchange(onComplete, nullptr);
    std::function<void()> doKill = std::exchange(onKill, nullptr);
    // The callbacks may start, kill or (at the next pass) recycle tweens: nothing below touches
    // this state any more.
    if (complete) {
        if (doAction) doAction();
        if (doComplete) doComplete();
    }
    if (doKill) doKill();
}

// Ends the tween like Finish but discards the callbacks unrun and applies no final value.
void TweenState::Drop() {
    if (!alive) return;
    alive = false;
    target = nullptr;
    link = nullptr;
    action = nullptr;
    onComplete = nullptr;
    onKill = nullptr;
    if (!inCallback) ReleaseSetters();
}

void TweenState::Startup() {
    started = true;
    Transform* t = bound ? target.Get() : nullptr;
    // The tween still counts as started when its target is gone; Apply makes the same check and
    // writes nothing.
    if (bound && !t) return;
    switch (kind) {
    case TweenKind::Move: from = t->position(); break;
    case TweenKind::LocalMove:
    case TweenKind::LocalJump:
    case TweenKind::PunchPosition:
    case TweenKind::ShakePosition: from = t->localPosition(); break;
    case TweenKind::PunchScale:
    case TweenKind::Scale: from = t->localScale(); break;
    case TweenKind::PunchRotation: fromRotation = t->localRotation(); break;
    case TweenKind::ShakeValue:
        if (getValue) {
            const bool outer = !inCallback;
            inCallback = true;
            from = getValue();
            if (outer) EndCallback();
        }
        break;
    case TweenKind::Float:
    case TweenKind::Call: break;
    }
}

double TweenState::LoopProgress(double local) const {
    // Avoids dividing by zero: an endless tween without a duration stays at its end value.
    if (duration <= 0.0f) return 1.0;
    const double cycles = std::max(0.0, local) / duration;
    const double whole = std::floor(cycles);
    const double p = cycles - whole;
    // Odd loops run backwards. With a duration of 0.5 and local at 0.7, cycles is 1.4, so p is 0.4
    // and a yoyo returns 0.6.
    const bool backwards = loopType == LoopType::Yoyo && (static_cast<int64_t>(whole) & 1) != 0;
    return backwards ? 1.0 - p : p;
}

double TweenState::FinalProgress() const {
    // An even number of yoyo loops ends where it began.
    return loopType == LoopType::Yoyo && loops > 0 && loops % 2 == 0 ? 0.0 : 1.0;
}

void TweenState::Apply(double progress) {
    const float p = static_cast<float>(progress);
    const float q = EvaluateEase(ease, p);
    Transform* t = bound ? target.Get() : nullptr;
    if (bound && !t) return;
    switch (kind) {
    case TweenKind::Move: t->SetPosition(Lerp(from, to, q)); break;
    case TweenKind::LocalMove: t->SetLocalPosition(Lerp(from, to, q)); break;
    case TweenKind::LocalJump: {
        if (q >= 1.0f) {
            t->SetLocalPosition(to);
            break;
        }
        glm::vec3 at = Lerp(from, to, q);
        const float hops = q * static_cast<float>(count);
        const float u = hops - std::floor(hops);
        at.y += jumpPower * 4.0f * u * (1.0f - u); // one parabola per hop, peaking at jumpPower
        t->SetLocalPosition(at);
        break;
    }
    case TweenKind::PunchPosition: t->SetLocalPosition(q >= 1.0f ? from : from + PunchOffset(q)); break;
    case TweenKind::PunchScale: t->SetLocalScale(q >= 1.0f ? from : from + PunchOffset(q)); break;
    case TweenKind::PunchRotation:
        t->SetLocalRotation(q >= 1.0f ? fromRotation : fromRotation * glm::quat(glm::radians(PunchOffset(q))));
        break;
    case TweenKind::ShakePosition: t->SetLocalPosition(q >= 1.0f ? from : from + ShakeOffset(q)); break;
    case TweenKind::ShakeValue: SetValue(q >= 1.0f ? from : from + ShakeOffset(q)); break;
    case TweenKind::Scale: t->SetLocalScale(Lerp(from, to, q)); break;
    case TweenKind::Float: SetFloat(Lerp(from.x, to.x, q)); break;
    case TweenKind::Call: break;
    }
}

glm::vec3 TweenState::PunchOffset(float q) const {
    // Swings out along the punch and back past the start (scaled by elasticity), fading to rest.
    float wave = std::sin(std::numbers::pi_v<float> * static_cast<float>(count) * q);
    // count is the number of half swings. With count 4, q = 0.125 gives a wave of 1 and 0.875 of
    // amount; q = 0.375 gives -1, so elasticity times 0.625 the other way.
    if (wave < 0.0f) wave *= elasticity;
    return amount * (wave * (1.0f - q));
}

glm::vec3 TweenState::ShakeOffset(float q) {
    const float at = q * static_cast<float>(count);
    const int seg = std::min(static_cast<int>(at), count - 1);
    if (seg < segment) { // a new loop starts from rest
        segment = -1;
        segmentTo = glm::vec3(0.0f);
    }
    while (segment < seg) {
        ++segment;
        segmentFrom = segmentTo;
        segmentTo = ShakePoint(segment + 1);
    }
    return Lerp(segmentFrom, segmentTo, at - static_cast<float>(seg));
}

glm::vec3 TweenState::ShakePoint(int index) {
    // The last point is the rest position, so the shake runs out smoothly.
    if (index >= count) return glm::vec3(0.0f);
    // Each point swings roughly opposite to the last one, turned by up to `randomness` degrees.
    segmentAngle = index == 1 ? Random::Range(0.0f, 360.0f)
                              : std::fmod(segmentAngle + 180.0f + Random::Range(-randomness, randomness), 360.0f);
    // With count 10 the first point keeps 0.9 of its size and the ninth 0.1.
    const float fade = fadeOut ? static_cast<float>(count - index) / static_cast<float>(count) : 1.0f;
    const float rad = glm::radians(segmentAngle);
    const float z = amount.z != 0.0f ? Random::Range(-1.0f, 1.0f) * amount.z : 0.0f;
    return glm::vec3(std::cos(rad) * amount.x, std::sin(rad) * amount.y, z) * fade;
}

void TweenState::SetValue(const glm::vec3& value) {
    if (!setValue) return;
    // Only the outermost call clears the flag, so a setter that re-enters through Finish stays
    // protected until it has fully returned.
    const bool outer = !inCallback;
    inCallback = true;
    setValue(value);
    if (outer) EndCallback();
}

void TweenState::SetFloat(float value) {
    if (!onFloat) return;
    const bool outer = !inCallback;
    inCallback = true;
    onFloat(value);
    if (outer) EndCallback();
}

void TweenState::EndCallback() {
    inCallback = false;
    // A tween killed from inside its own setter lets go of the setter only once it returned.
    if (!alive) ReleaseSetters();
}

// Frees whatever the setters captured. Call it only on a dead tween with none of them running.
void TweenState::ReleaseSetters() {
    onFloat = nullptr;
    getValue = nullptr;
    setValue = nullptr;
}

} // namespace eng
