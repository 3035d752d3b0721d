#include "engine/core/GameObject.h"

#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/data/OperationRegistry.h"

namespace eng {

GameObject::GameObject(std::string name) : Object(std::move(name)), _transform(*this) {}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name, Transform* parent) {
    std::unique_ptr<GameObject> owned(new GameObject(std::move(name)));
    GameObject* go = owned.get();
    if (parent) {
        go->_transform._parent = parent;
        // Set directly, without hooks, as the object has no components yet.
        go->_activeInHierarchy = parent->gameObject()->activeInHierarchy();
        parent->_children.push_back(std::move(owned));
    } else {
        Scene& scene = Engine::Current().activeScene();
        go->_scene = &scene;
        scene._roots.push_back(std::move(owned));
    }
    return go;
}

Scene* GameObject::scene() const {
    const Transform* t = &_transform;
    while (t->parent()) t = t->parent();
    return t->gameObject()->_scene;
}

void GameObject::SetActive(bool active) {
    if (_activeSelf == active) return;
    _activeSelf = active;
    const Transform* parent = _transform.parent();
    RefreshActive(!parent || parent->gameObject()->activeInHierarchy());
}

void GameObject::RefreshActive(bool parentActive) {
    const bool now = parentActive && _activeSelf;
    // No change here means none below either, so the walk ends. With an inactive parent,
    // SetActive(true) stores the flag, but `now` stays false and no hook runs.
    if (now == _activeInHierarchy) return;
    _activeInHierarchy = now;
    Engine& engine = Engine::Current();
    // Index loops: a hook may add components or children.
    for (size_t i = 0; i < _components.size(); ++i) {
        Component& c = *_components[i];
        if (now) {
            engine.DeliverAwake(c);
            engine.DeliverEnable(c);
        } else {
            engine.DeliverDisable(c);
            // After OnDisable, so that a routine started by that hook is stopped as well.
            engine.routines().StopAllOf(c);
        }
    }
    for (size_t i = 0; i < _transform._children.size(); ++i) _transform._children[i]->RefreshActive(now);
}

Component* GameObject::AddComponent(std::unique_ptr<Component> component) {
    Component* c = component.get();
    // Must come before OnComponentAdded, which reads the owner and may run Awake and OnEnable
    // before it returns.
    c->_gameObject = this;
    _components.push_back(std::move(component));
    Engine::Current().OnComponentAdded(*c);
    return c;
}

void GameObject::SendMessageUpwards(std::string_view methodName) {
    // Receivers may destroy or move objects: walk handles taken before the first call.
    std::vector<Ref<GameObject>> chain;
    for (Transform* t = &_transform; t; t = t->parent()) chain.emplace_back(t->gameObject());
    bool received = false;
    for (const Ref<GameObject>& object : chain) {
        if (!object) continue;
        std::vector<Ref<Component>> components;
        // A receiver may also add or remove components, so these are copied as handles too, and
        // each is tested again before its call.
        for (auto& c : object->_components) components.emplace_back(c.get());
        for (const Ref<Component>& c : components) {
            if (!c || !OperationRegistry::OffersWithoutArgument(*c, methodName)) continue;
            std::string error;
            // Only a successful call counts; if all of them fail, the error below is logged as if
            // nobody had offered the operation.
            if (OperationRegistry::Invoke(*c, methodName, {}, error)) received = true;
        }
    }
    if (!received) ENG_LOG_ERROR("SendMessage {} has no receiver! (on '{}')", methodName, Name());
}

void Destroy(Object* object) { Engine::Current().Destroy(object); }

void DontDestroyOnLoad(GameObject* object) { Engine::Current().DontDestroyOnLoad(object); }

} // namespace eng
