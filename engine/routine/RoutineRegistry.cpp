/*
 * Finds a routine factory by component type and then by name, and calls it to make the Routine.
 * The two forms, with and without a float, have a table each.
 */
#include "engine/routine/RoutineRegistry.h"

#include "engine/core/Component.h"

namespace eng {

namespace {

template <class Map>
const typename Map::mapped_type::mapped_type* Find(const Map& table, const Component& component,
                                                   std::string_view name) {
    // typeid gives the object's run-time type, so a routine registered for a base class is not
    // found through a derived object.
    auto byType = table.find(std::type_index(typeid(component)));
    if (byType == table.end()) return nullptr;
    auto it = byType->second.find(std::string(name));
    return it == byType->second.end() ? nullptr : &it->second;
}

} // namespace

RoutineRegistry::Map<RoutineRegistry::Factory>& RoutineRegistry::Table() {
    static Map<Factory> table;
    return table;
}

RoutineRegistry::Map<RoutineRegistry::FloatFactory>& RoutineRegistry::FloatTable() {
    static Map<FloatFactory> table;
    return table;
}

Routine RoutineRegistry::Create(Component& component, std::string_view name) {
    const Factory* factory = Find(Table(), component, name);
    // RoutineScheduler::Start ignores an invalid Routine, so an unknown name can be passed on to
    // it.
    return factory ? (*factory)(component) : Routine{};
}

Routine RoutineRegistry::Create(Component& component, std::string_view name, float argument) {
    const FloatFactory* factory = Find(FloatTable(), component, name);
    return factory ? (*factory)(component, argument) : Routine{};
}

} // namespace eng
