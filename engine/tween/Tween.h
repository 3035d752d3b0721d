#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/tween/Ease.h"

namespace eng {

class Object;
struct TweenState;

// What a looping tween does at the end of each loop: start over, or run back the other way.
enum class LoopType { Restart, Yoyo };

// A weak handle to one started tween (see Tweens.h for the factories). Copy it freely: it never
// keeps the tween alive, and once the tween has completed or been killed every call on it is a
// no-op and IsActive() is false. The setters return the handle so calls can be chained.
class Tween {
public:
    Tween() = default;
    explicit Tween(const std::shared_ptr<TweenState>& state);

    // False once the tween completed, was killed, or its transform or link was destroyed.
    bool IsActive() const;
    explicit operator bool() const { return IsActive(); }
    // complete = false: stops where it is and runs OnKill. complete = true: jumps to the end
    // value, then runs OnComplete and OnKill.
    void Kill(bool complete = false) const;
    // Seconds of the whole tween, all loops included, the delay not; infinite when looping
    // forever; 0 for an inactive handle.
    float Duration() const;

    Tween OnComplete(std::function<void()> callback) const;
    // Runs once whenever the tween ends: completed, killed, or its object destroyed (not on
    // TweenManager::KillAll). In the last case it runs on the next tween pass, when the object's
    // memory is gone: don't touch it there.
    Tween OnKill(std::function<void()> callback) const;
    Tween SetEase(Ease ease) const;
    // Seconds to wait before the tween starts (and takes its start value); only before it started.
    Tween SetDelay(float seconds) const;
    // true: advances on unscaled time, ignoring Time::timeScale.
    Tween SetUpdate(bool ignoreTimeScale) const;
    // The tween is killed (OnKill runs) when `object` is destroyed; nullptr removes the link.
    Tween SetLink(Object* object) const;
    // loops < 0 loops forever; 0 counts as 1.
    Tween SetLoops(int loops, LoopType type = LoopType::Restart) const;

private:
    std::shared_ptr<TweenState> Lock() const;

    std::weak_ptr<TweenState> _state;
    uint32_t _generation = 0; // pooled states are reused; a handle only names one life
};

} // namespace eng
