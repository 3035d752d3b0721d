#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>

#include "engine/routine/Routine.h"

namespace eng {

class Component;

// Routines that data or other code start by name ("WalkIn"), registered per component type.
class RoutineRegistry {
public:
    using Factory = std::function<Routine(Component&)>;

    template <class T>
    static void Register(std::string name, Routine (T::*method)()) {
        Table()[std::type_index(typeid(T))][std::move(name)] = [method](Component& c) {
            return (static_cast<T&>(c).*method)();
        };
    }
    // An invalid Routine when the component's type has no routine of that name.
    static Routine Create(Component& component, std::string_view name);

private:
    using Map = std::unordered_map<std::type_index, std::unordered_map<std::string, Factory>>;
    static Map& Table();
};

} // namespace eng
