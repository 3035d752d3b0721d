#include "engine/tween/TweenManager.h"

#include <algorithm>

#include "engine/core/Engine.h"

namespace eng {

TweenManager::TweenManager() = default;
TweenManager::~TweenManager() = default;

TweenManager& TweenManager::Current() { return Engine::Current().tweens(); }

std::shared_ptr<TweenState> TweenManager::Spawn(TweenKind kind) {
    std::shared_ptr<TweenState> state;
    if (_free.empty()) {
        state = std::make_shared<TweenState>();
    } else {
        state = std::move(_free.back());
        _free.pop_back();
        // A new life: handles to the old one must not see it.
        const uint32_t generation = state->generation + 1;
        *state = TweenState{};
        state->generation = generation;
    }
    state->kind = kind;
    _running.push_back(state);
    return state;
}

void TweenManager::Update(float dt, float unscaledDt) {
    _updating = true;
    // By index over the count at the start: callbacks may append (and so reallocate).
    const size_t n = _running.size();
    bool anyDead = false;
    for (size_t i = 0; i < n; ++i) {
        TweenState* s = _running[i].get();
        if (s->alive) s->Advance(s->ignoreTimeScale ? unscaledDt : dt);
        anyDead |= !s->alive;
    }
    _updating = false;
    // Tweens started and killed within the pass are seen dead in the next one.
    if (anyDead) Compact();
}

void TweenManager::KillAll() {
    const size_t n = _running.size();
    for (size_t i = 0; i < n; ++i) _running[i]->Drop();
    if (!_updating) Compact();
}

void TweenManager::KillOrphans() {
    const size_t n = _running.size();
    for (size_t i = 0; i < n; ++i) {
        TweenState* s = _running[i].get();
        if (s->alive && s->LinkLost()) s->Finish(false);
    }
}

int TweenManager::Count() const {
    return static_cast<int>(std::count_if(_running.begin(), _running.end(), [](auto& s) { return s->IsActive(); }));
}

void TweenManager::Compact() {
    // In place and in order, so it allocates nothing beyond the pool's growth. A state whose
    // setter is still on the stack stays until a later pass.
    size_t keep = 0;
    for (size_t i = 0; i < _running.size(); ++i) {
        if (_running[i]->alive || _running[i]->inCallback) {
            if (keep != i) _running[keep] = std::move(_running[i]);
            ++keep;
        } else {
            _free.push_back(std::move(_running[i]));
        }
    }
    _running.resize(keep);
}

} // namespace eng
