/*
 * Forwards each call on a handle to the shared tween state, if that state still lives the life the
 * handle was made for. Everything goes through Lock, whose null result turns setters into no-ops.
 */
#include "engine/tween/Tween.h"

#include <algorithm>

#include "engine/tween/TweenState.h"

namespace eng {

Tween::Tween(const std::shared_ptr<TweenState>& state) : _state(state), _generation(state ? state->generation : 0) {}

std::shared_ptr<TweenState> Tween::Lock() const {
    std::shared_ptr<TweenState> s = _state.lock();
    if (!s || s->generation != _generation || !s->IsActive()) return nullptr;
    return s;
}

bool Tween::IsActive() const { return Lock() != nullptr; }

void Tween::Kill(bool complete) const {
    // The locked shared_ptr keeps the state in existence while Finish runs callbacks.
    if (auto s = Lock()) s->Finish(complete);
}

float Tween::Duration() const {
    auto s = Lock();
    return s ? s->TotalDuration() : 0.0f;
}

Tween Tween::OnComplete(std::function<void()> callback) const {
    if (auto s = Lock()) s->onComplete = std::move(callback);
    return *this;
}

Tween Tween::OnKill(std::function<void()> callback) const {
    if (auto s = Lock()) s->onKill = std::move(callback);
    return *this;
}

Tween Tween::SetEase(Ease ease) const {
    if (auto s = Lock()) s->ease = ease;
    return *this;
}

Tween Tween::SetDelay(float seconds) const {
    // Once started, the delay is part of the running time computation, so changing it would make
    // progress jump.
    if (auto s = Lock(); s && !s->started) s->delay = std::max(0.0f, seconds);
    return *this;
}

Tween Tween::SetUpdate(bool ignoreTimeScale) const {
    if (auto s = Lock()) s->ignoreTimeScale = ignoreTimeScale;
    return *this;
}

Tween Tween::SetLink(Object* object) const {
    if (auto s = Lock()) {
        // Passing nullptr clears both fields, so the tween counts as unlinked.
        s->linked = object != nullptr;
        s->link = Ref<Object>(object);
    }
    return *this;
}

Tween Tween::SetLoops(int loops, LoopType type) const {
    if (auto s = Lock()) {
        // Any negative count is stored as -1; 0 becomes 1.
        s->loops = loops < 0 ? -1 : std::max(1, loops);
        s->loopType = type;
    }
    return *this;
}

} // namespace eng
