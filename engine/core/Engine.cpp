#include "engine/core/Engine.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/services/AdPanelInput.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Navigation.h"

namespace eng {

Engine::Engine(std::unique_ptr<Platform> platform)
    : _platform(std::move(platform)), _active(std::make_unique<Scene>("Untitled")) {
    if (s_current) ENG_LOG_WARN("a second engine replaces the current one");
    s_current = this;
    // Input, time and the interface keep static state, which would otherwise carry over from an
    // earlier engine.
    Time::Reset();
    Input::Reset();
    EventSystem::Reset();
    Navigation::Reset();
    glm::ivec2 size = _platform->ScreenSize();
    Screen::SetSize(size.x, size.y);
}

Engine::~Engine() {
    // The engine stays current while the trees are destroyed, because hooks may call Current(),
    // which aborts when there is none.
    for (Scene* scene : {_active.get(), &_persistent}) {
        auto roots = std::move(scene->_roots);
        for (auto& root : roots) DestroyTree(*root);
    }
    _routines.StopAll();
    _tweens.KillAll();
    if (s_current == this) s_current = nullptr;
}

Engine& Engine::Current() {
    if (!s_current) {
        ENG_LOG_ERROR("no engine is running");
        std::abort();
    }
    return *s_current;
}

void Engine::Frame(float dt) {
    InputEvents events;
    _platform->Poll(events);
    if (events.quit) _quit = true;
    Input::BeginFrame(events);
    glm::ivec2 size = _platform->ScreenSize();
    Screen::SetSize(size.x, size.y);
    // Before any Update, so a press the interface takes never reaches the game this frame. An
    // advertisement on screen takes everything.
    if (!AdPanelInput::Process(events)) {
        EventSystem::Process(events);
        Navigation::Process(events);
    }

    Time::Advance(dt);
    // The load comes before RunStarts, so components of a new scene that are active get Start and
    // their first Update in this same frame.
    ApplySceneLoad();
    RunStarts();
    RunUpdates(Time::deltaTime());
    _routines.ResumeAll();
    _tweens.Update(Time::deltaTime(), Time::unscaledDeltaTime());
    RunLateUpdates();
    // Rendering comes before the flush, so an object passed to Destroy during this frame still
    // exists when the frame is drawn.
    _platform->Render(*this);
    FlushDestroyed();
}

void Engine::RunFrames(int frames, float dt) {
    // Quit is tested between frames: if it is requested during the third of ten, that frame is
    // completed and the other seven are not run.
    for (int i = 0; i < frames && !_quit; ++i) Frame(dt);
}

void Engine::OnComponentAdded(Component& c) {
    // Inactive components are registered too. The new slot is the highest so far, so adding it at
    // the end keeps both slot lists ascending.
    c._liveIndex = static_cast<int>(_live.size());
    _live.push_back(&c);
    _liveSkips.push_back(0);
    _updateSlots.push_back(static_cast<uint32_t>(c._liveIndex));
    _lateUpdateSlots.push_back(static_cast<uint32_t>(c._liveIndex));
    _toStart.emplace_back(&c);
    if (_deferAwake > 0 || !c._gameObject->activeInHierarchy()) return;
    DeliverAwake(c);
    DeliverEnable(c);
}

void Engine::DeliverAwake(Component& c) {
    if (c._awoken || _deferAwake > 0 || c._destroying) return;
    // Set before the call, so a hook that leads back here cannot run Awake twice.
    c._awoken = true;
    c.Awake();
}

void Engine::DeliverEnable(Component& c) {
    if (!c._awoken || c._enableDelivered || !c.isActiveAndEnabled()) return;
    c._enableDelivered = true;
    c.OnEnable();
}

void Engine::DeliverDisable(Component& c) {
    // OnDisable is owed only after an OnEnable, so a component that was never enabled gets
    // neither.
    if (!c._enableDelivered) return;
    c._enableDelivered = false;
    c.OnDisable();
}

void Engine::ActivateTree(GameObject& root) {
    if (!root.activeInHierarchy()) return;
    // The sizes are read again on each pass because a hook may add components or children. An
    // object's own components wake before those of its children.
    for (size_t i = 0; i < root._components.size(); ++i) {
        DeliverAwake(*root._components[i]);
        DeliverEnable(*root._components[i]);
    }
    for (size_t i = 0; i < root._transform._children.size(); ++i) ActivateTree(*root._transform._children[i]);
}

void Engine::RunStarts() {
    // Both lists keep their capacity: components that wait for their first activation are
    // carried over every frame without allocating.
    std::vector<Ref<Component>>& pending = _startBatch;
    pending.swap(_toStart);
    for (auto& ref : pending) {
        Component* c = ref.Get();
        if (!c || c->_started) continue;
        if (!c->_awoken || !c->isActiveAndEnabled()) {
            _toStart.push_back(ref); // starts when it first becomes active
            continue;
        }
        c->_started = true;
        c->Start();
    }
    pending.clear();
}

// Component::isActiveAndEnabled for a started component, written here where it inlines: the
// update loops ask it of every component twice a frame.
bool Engine::Updates(const Component& c) {
    return c._started && c._enabled && !c._destroying && c._gameObject && c._gameObject->activeInHierarchy();
}

void Engine::SkipFromNowOn(const Component& c, uint8_t calls) {
    Engine* engine = s_current;
    if (!engine || c._liveIndex < 0 || c._liveIndex >= static_cast<int>(engine->_live.size())) return;
    if (engine->_live[c._liveIndex] == &c) {
        // The flag takes effect at once, but the slot lists are only marked stale, since this is
        // called from inside the loop that walks them.
        engine->_liveSkips[c._liveIndex] |= calls;
        engine->_slotsStale |= calls;
    }
}

void Engine::PruneSlots() {
    auto prune = [this](std::vector<uint32_t>& slots, uint8_t skip) {
        std::erase_if(slots, [&](uint32_t slot) { return !_live[slot] || (_liveSkips[slot] & skip); });
    };
    if (_slotsStale & kSkipsUpdate) prune(_updateSlots, kSkipsUpdate);
    if (_slotsStale & kSkipsLateUpdate) prune(_lateUpdateSlots, kSkipsLateUpdate);
    _slotsStale = 0;
}

// Most components have no per-frame work: once they say so, the loops no longer visit them.
// Components added during a loop wait for the next frame, as their slots come after `n`.
void Engine::RunUpdates(float dt) {
    if (_slotsStale) PruneSlots();
    const size_t n = _updateSlots.size();
    for (size_t i = 0; i < n; ++i) {
        const uint32_t slot = _updateSlots[i];
        if (_liveSkips[slot] & kSkipsUpdate) continue;
        Component* c = _live[slot];
        // The slot is null if the component was destroyed earlier in this loop, for example
        // through DestroyImmediate.
        if (c && Updates(*c)) c->Update(dt);
    }
}

void Engine::RunLateUpdates() {
    if (_slotsStale) PruneSlots();
    const size_t n = _lateUpdateSlots.size();
    for (size_t i = 0; i < n; ++i) {
        const uint32_t slot = _lateUpdateSlots[i];
        if (_liveSkips[slot] & kSkipsLateUpdate) continue;
        Component* c = _live[slot];
        if (c && Updates(*c)) c->LateUpdate();
    }
}

void Engine::ApplySceneLoad() {
    auto name = _sceneManager.TakePending();
    if (!name) return;
    auto roots = std::move(_active->_roots);
    for (auto& root : roots) DestroyTree(*root);
    // Called after the old objects have released their life tokens and before roots.clear() frees
    // their memory.
    _tweens.KillOrphans();
    roots.clear();
    _active = std::make_unique<Scene>(*name);
    {
        // The whole scene is built before any of it wakes, as with Instantiate.
        DeferAwake defer;
        _sceneManager.Build(*_active, *name);
    }
    // A root that keeps itself across loads leaves the scene's list while it wakes: walk a copy,
    // so the root after it is not skipped.
    std::vector<Ref<GameObject>> built;
    built.reserve(_active->_roots.size());
    for (auto& root : _active->_roots) built.emplace_back(root.get());
    for (auto& root : built)
        if (GameObject* go = root.Get()) ActivateTree(*go);
}

void Engine::Destroy(Object* object) {
    if (object && object->IsAlive()) _toDestroy.emplace_back(object);
}

void Engine::FlushDestroyed() {
    // OnDestroy may destroy more; keep going until nothing is left.
    while (!_toDestroy.empty()) {
        std::vector<Ref<Object>> batch;
        // Hooks that call Destroy add to the emptied _toDestroy, and the outer loop takes those in
        // another round. An object queued twice has a dead Ref the second time and is passed over.
        batch.swap(_toDestroy);
        for (auto& ref : batch) {
            Object* obj = ref.Get();
            if (!obj) continue;
            if (auto* go = dynamic_cast<GameObject*>(obj)) {
                DestroyImmediate(go);
            } else if (auto* c = dynamic_cast<Component*>(obj)) {
                GameObject* owner = c->_gameObject;
                DestroyComponent(*c);
                _tweens.KillOrphans();
                std::erase_if(owner->_components, [c](auto& p) { return p.get() == c; });
            }
        }
    }
    if (!_liveHasGaps) return;
    _liveHasGaps = false;
    // Closes the gaps in order: [A, null, C] becomes [A, C] and the index of C goes from 2 to 1.
    // `kept` never passes `i`, so no unread slot is overwritten. The skip flags must move along,
    // or a component would take over another's.
    size_t kept = 0;
    for (size_t i = 0; i < _live.size(); ++i) {
        if (!_live[i]) continue;
        _live[kept] = _live[i];
        _liveSkips[kept] = _liveSkips[i];
        _live[kept]->_liveIndex = static_cast<int>(kept);
        ++kept;
    }
    _live.resize(kept);
    _liveSkips.resize(kept);
    // The slots moved: list them again, in place.
    _updateSlots.clear();
    _lateUpdateSlots.clear();
    for (size_t i = 0; i < kept; ++i) {
        if (!(_liveSkips[i] & kSkipsUpdate)) _updateSlots.push_back(static_cast<uint32_t>(i));
        if (!(_liveSkips[i] & kSkipsLateUpdate)) _lateUpdateSlots.push_back(static_cast<uint32_t>(i));
    }
    _slotsStale = 0;
}

void Engine::DestroyImmediate(GameObject* object) {
    // The _destroying test stops a hook from destroying its own object again while that is under
    // way.
    if (!object || !object->IsAlive() || object->_destroying) return;
    // Holding the object here keeps its memory valid until the hooks have run and this returns.
    std::unique_ptr<GameObject> owned = object->_transform.DetachFromOwner();
    DestroyTree(*object);
    _tweens.KillOrphans();
}

// Runs hooks and releases life tokens but frees nothing; the caller owns the memory. The object's
// own token goes last, so its Refs still hold during the hooks of its components and children.
void Engine::DestroyTree(GameObject& go) {
    go._destroying = true;
    for (size_t i = 0; i < go._components.size(); ++i) DestroyComponent(*go._components[i]);
    for (size_t i = 0; i < go._transform._children.size(); ++i) DestroyTree(*go._transform._children[i]);
    go._transform.ReleaseLifeToken();
    go.ReleaseLifeToken();
}

void Engine::DestroyComponent(Component& c) {
    if (c._destroying) return;
    c._destroying = true;
    DeliverDisable(c);
    if (c._awoken) c.OnDestroy();
    _routines.StopAllOf(c);
    if (c._liveIndex >= 0 && c._liveIndex < static_cast<int>(_live.size()) && _live[c._liveIndex] == &c) {
        // The slot is nulled and not erased, because an update loop may be walking the list and
        // erasing would shift the later slots.
        _live[c._liveIndex] = nullptr;
        _liveHasGaps = true;
    }
    c._liveIndex = -1;
    c.ReleaseLifeToken();
}

void Engine::DontDestroyOnLoad(GameObject* object) {
    if (!object || !object->IsAlive()) return;
    // Only roots belong to a scene's list, so asking this for a child moves its whole tree. No
    // hooks run for the move.
    Transform* root = object->transform();
    while (root->parent()) root = root->parent();
    GameObject* go = root->gameObject();
    if (go->_scene == &_persistent) return;
    std::unique_ptr<GameObject> owned = root->DetachFromOwner();
    go->_scene = &_persistent;
    _persistent._roots.push_back(std::move(owned));
}

} // namespace eng
