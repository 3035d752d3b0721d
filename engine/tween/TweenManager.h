#pragma once

#include <memory>
#include <vector>

#include "engine/tween/TweenState.h"

namespace eng {

// Advances every running tween once per frame, after routines. Callbacks may start and kill
// tweens during the pass: a tween started there first advances in the next frame, and the dead
// are swept out after the pass. States are pooled, so a steady frame allocates nothing.
class TweenManager {
public:
    TweenManager();
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    void Update(float dt, float unscaledDt);
    // Drops every tween without running its callbacks: at shutdown what they captured may
    // already be gone.
    void KillAll();
    // Ends, with OnKill, every tween whose target or link was just destroyed. The engine calls it
    // while the destroyed objects' memory still exists, so an OnKill that captured them is safe.
    void KillOrphans();
    // Tweens still running.
    int Count() const;

    // For the factories: a fresh state in the running list.
    std::shared_ptr<TweenState> Spawn(TweenKind kind);

    static TweenManager& Current();

private:
    void Compact();

    std::vector<std::shared_ptr<TweenState>> _running;
    std::vector<std::shared_ptr<TweenState>> _free;
    bool _updating = false;
};

} // namespace eng
