#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/Platform.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/tween/TweenManager.h"

namespace eng {

// Owns the scenes, the update lists, routines and tweens, and runs the frame. One engine exists
// at a time; components reach it through Engine::Current().
class Engine {
public:
    explicit Engine(std::unique_ptr<Platform> platform);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current();
    static bool HasCurrent() { return s_current != nullptr; }

    // One frame: input, time, pending scene load, Start, Update, routines, tweens, LateUpdate,
    // render, then the destruction of what was destroyed during the frame.
    void Frame(float dt);
    // Headless runs use a fixed step, so N frames are exact.
    void RunFrames(int frames, float dt = kFixedStep);
    static constexpr float kFixedStep = 1.0f / 60.0f;

    Platform& platform() { return *_platform; }
    SceneManager& scenes() { return _sceneManager; }
    RoutineScheduler& routines() { return _routines; }
    TweenManager& tweens() { return _tweens; }
    Scene& activeScene() { return *_active; }
    Scene& persistentScene() { return _persistent; }
    bool quitRequested() const { return _quit; }
    void RequestQuit() { _quit = true; }

    void Destroy(Object* object);
    // Destroys now: the object's hooks run and its Refs turn false before this returns.
    void DestroyImmediate(GameObject* object);
    void DontDestroyOnLoad(GameObject* object);

    // Calls Awake/OnEnable for a tree built while construction was deferred (Instantiate).
    void ActivateTree(GameObject& root);
    // While one lives, new components wait for ActivateTree before their Awake.
    class DeferAwake {
    public:
        DeferAwake() { ++Current()._deferAwake; }
        ~DeferAwake() { --Current()._deferAwake; }
    };

    template <class T>
    T* FindObjectOfType(bool includeInactive = false) {
        for (Scene* scene : {_active.get(), &_persistent})
            for (auto& root : scene->roots())
                if (T* found = root->GetComponentInChildren<T>(includeInactive)) return found;
        return nullptr;
    }

private:
    friend class GameObject;
    friend class Component;

    void OnComponentAdded(Component& component);
    void DeliverAwake(Component& component);
    void DeliverEnable(Component& component);
    void DeliverDisable(Component& component);
    void RunStarts();
    void RunUpdates(float dt);
    void RunLateUpdates();
    static bool Updates(const Component& c);
    // Which of a live component's per-frame calls the loops pass over.
    static constexpr uint8_t kSkipsUpdate = 1;
    static constexpr uint8_t kSkipsLateUpdate = 2;
    static void SkipFromNowOn(const Component& c, uint8_t calls);
    // Drops from the slot lists what the loops would pass over; never called inside a loop.
    void PruneSlots();
    void ApplySceneLoad();
    void FlushDestroyed();
    void DestroyTree(GameObject& object);
    void DestroyComponent(Component& component);
    std::unique_ptr<GameObject> Detach(GameObject& object);

    static inline Engine* s_current = nullptr;

    std::unique_ptr<Platform> _platform;
    SceneManager _sceneManager;
    RoutineScheduler _routines;
    TweenManager _tweens;
    std::unique_ptr<Scene> _active;
    Scene _persistent{"DontDestroyOnLoad"};
    std::vector<Component*> _live;   // update order; null slots are compacted per frame
    std::vector<uint8_t> _liveSkips; // per slot of _live: kSkips* of a type without that call
    bool _liveHasGaps = false;       // a slot was nulled since the last compaction
    // The slots of _live still due an Update / a LateUpdate, ascending: a room holds many
    // components with no per-frame work, and the loops should not walk past them every frame.
    std::vector<uint32_t> _updateSlots;
    std::vector<uint32_t> _lateUpdateSlots;
    uint8_t _slotsStale = 0; // kSkips* learnt since the lists were last pruned
    std::vector<Ref<Component>> _toStart;
    std::vector<Ref<Component>> _startBatch; // RunStarts' working copy of _toStart
    std::vector<Ref<Object>> _toDestroy;
    int _deferAwake = 0;
    bool _quit = false;
};

template <class T>
T* FindObjectOfType(bool includeInactive) {
    return Engine::Current().FindObjectOfType<T>(includeInactive);
}

} // namespace eng
