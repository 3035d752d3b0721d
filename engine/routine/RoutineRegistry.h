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
// A name may be registered once without arguments and once with one float (a duration); the
// two forms are looked up apart, so a call with the wrong form finds nothing.
class RoutineRegistry {
public:
    using Factory = std::function<Routine(Component&)>;
    using FloatFactory = std::function<Routine(Component&, float)>;

    template <class T>
    static void Register(std::string name, Routine (T::*method)()) {
        Table()[std::type_index(typeid(T))][std::move(name)] = [method](Component& c) {
            return (static_cast<T&>(c).*method)();
        };
    }
    template <class T>
    static void Register(std::string name, Routine (T::*method)(float)) {
        FloatTable()[std::type_index(typeid(T))][std::move(name)] = [method](Component& c, float argument) {
            return (static_cast<T&>(c).*method)(argument);
        };
    }
    // An invalid Routine when the component's type has no routine of that name and form.
    static Routine Create(Component& component, std::string_view name);
    static Routine Create(Component& component, std::string_view name, float argument);

private:
    template <class F>
    using Map = std::unordered_map<std::type_index, std::unordered_map<std::string, F>>;
    static Map<Factory>& Table();
    static Map<FloatFactory>& FloatTable();
};

} // namespace eng
