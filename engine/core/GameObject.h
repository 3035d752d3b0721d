#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace eng {

class Scene;

// A node of the scene tree: a Transform (always), an active flag and the components it owns.
class GameObject final : public Object {
public:
    // Creates an object in the active scene, or under `parent` (local values kept).
    static GameObject* Create(std::string name, Transform* parent = nullptr);
    ~GameObject() override;

    // Renames the transform with it, so both read the same in logs and paths.
    void SetName(std::string name) {
        _transform.SetName(name);
        Object::SetName(std::move(name));
    }

    Transform* transform() { return &_transform; }
    const Transform* transform() const { return &_transform; }
    Scene* scene() const;

    bool activeSelf() const { return _activeSelf; }
    bool activeInHierarchy() const { return _activeInHierarchy; }
    void SetActive(bool active);

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        return static_cast<T*>(AddComponent(std::make_unique<T>(std::forward<Args>(args)...)));
    }
    Component* AddComponent(std::unique_ptr<Component> component);
    // Calls the no-argument operation `methodName` (OperationRegistry) on every component of this
    // object and of each ancestor that offers it; logs an error when none does.
    void SendMessageUpwards(std::string_view methodName);
    const std::vector<std::unique_ptr<Component>>& components() const { return _components; }

    template <class T>
    T* GetComponent() const {
        for (auto& c : _components)
            if (auto* t = dynamic_cast<T*>(c.get()); t && c->IsAlive()) return t;
        return nullptr;
    }
    template <class T>
    void GetComponents(std::vector<T*>& out) const {
        for (auto& c : _components)
            if (auto* t = dynamic_cast<T*>(c.get()); t && c->IsAlive()) out.push_back(t);
    }
    // Self first, then each parent up to the root.
    template <class T>
    T* GetComponentInParent() const {
        for (const Transform* t = &_transform; t; t = t->parent())
            if (T* found = t->gameObject()->GetComponent<T>()) return found;
        return nullptr;
    }
    // Self first, then depth-first in child order.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !_activeInHierarchy) return nullptr;
        if (T* found = GetComponent<T>()) return found;
        for (auto& child : _transform._children)
            if (T* found = child->GetComponentInChildren<T>(includeInactive)) return found;
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !_activeInHierarchy) return;
        GetComponents<T>(out);
        for (auto& child : _transform._children) child->GetComponentsInChildren<T>(out, includeInactive);
    }

private:
    friend class Transform;
    friend class Engine;
    explicit GameObject(std::string name);

    // Recomputes activeInHierarchy below a change and delivers the hooks it owes.
    void RefreshActive(bool parentActive);

    Transform _transform;
    std::vector<std::unique_ptr<Component>> _components;
    Scene* _scene = nullptr; // set on roots only
    bool _activeSelf = true;
    bool _activeInHierarchy = true;
    bool _destroying = false;
};

// Free-standing conveniences in the engine's usual spelling.
void Destroy(Object* object);
void DontDestroyOnLoad(GameObject* object);
template <class T>
T* FindObjectOfType(bool includeInactive = false);

} // namespace eng

template <class T>
T* eng::Component::GetComponent() const {
    return _gameObject->GetComponent<T>();
}
template <class T>
T* eng::Component::GetComponentInParent() const {
    return _gameObject->GetComponentInParent<T>();
}
template <class T>
T* eng::Component::GetComponentInChildren(bool includeInactive) const {
    return _gameObject->GetComponentInChildren<T>(includeInactive);
}
