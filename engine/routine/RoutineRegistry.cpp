#include "engine/routine/RoutineRegistry.h"

#include "engine/core/Component.h"

namespace eng {

RoutineRegistry::Map& RoutineRegistry::Table() {
    static Map table;
    return table;
}

Routine RoutineRegistry::Create(Component& component, std::string_view name) {
    auto byType = Table().find(std::type_index(typeid(component)));
    if (byType == Table().end()) return {};
    auto it = byType->second.find(std::string(name));
    if (it == byType->second.end()) return {};
    return it->second(component);
}

} // namespace eng
