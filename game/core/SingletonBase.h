#pragma once

#include <mutex>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace game {

// A component that exists once: the accessor finds it in the loaded scenes or creates an
// object carrying it, and keeps it across scene changes. T declares ENG_COMPONENT(T).
template <class T>
class SingletonBase : public eng::Component {
    static constexpr std::string_view SimpleName(std::string_view name) {
        size_t colon = name.rfind(':');
        return colon == std::string_view::npos ? name : name.substr(colon + 1);
    }

public:
    // The simple class name, e.g. "Invoker": the name of an object the accessor creates.
    static inline const std::string_view baseName = SimpleName(T::kTypeName);

    static T* Instance() {
        if (T* live = instance.Get()) return live;
        std::lock_guard lock(syncRoot);
        if (T* live = instance.Get()) return live;
        T* component = eng::FindObjectOfType<T>();
        if (!component) component = eng::GameObject::Create(std::string(baseName))->template AddComponent<T>();
        instance = component;
        eng::DontDestroyOnLoad(component->gameObject());
        return component;
    }

protected:
    // A destroyed component counts as none. A derived component may store itself here.
    static inline eng::Ref<T> instance;
    // Re-entrant, as a component's Awake may ask for its own Instance while it is being made.
    static inline std::recursive_mutex syncRoot;
};

} // namespace game
