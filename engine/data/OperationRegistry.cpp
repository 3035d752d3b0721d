/*
 * Keeps one table of named operations, where a name can have an entry for each of several target
 * types, and runs them on objects. AddErased fills the table and Find picks the entry that suits
 * an object. Offers and Invoke ask the target first and then, if it is a GameObject, its live
 * components. Invoke compares the argument with the entry's parameter kind before it makes the
 * call, and reports a mismatch or an unknown operation through `error`.
 */
#include "engine/data/OperationRegistry.h"

#include <fmt/format.h>

#include "engine/core/GameObject.h"

namespace eng {

namespace {

using Param = OperationRegistry::Param;

// An int also fits a float parameter, so 3 works where 3.0 is meant; AsFloat does the conversion.
// A float never fits an int parameter.
bool Fits(Param param, const ConfigurableEvent::Argument& argument) {
    switch (param) {
    case Param::None: return std::holds_alternative<std::monostate>(argument);
    case Param::Bool: return std::holds_alternative<bool>(argument);
    case Param::Int: return std::holds_alternative<int>(argument);
    case Param::Float: return std::holds_alternative<float>(argument) || std::holds_alternative<int>(argument);
    case Param::String: return std::holds_alternative<std::string>(argument);
    }
    return false;
}

std::string_view ParamName(Param param) {
    switch (param) {
    case Param::None: return "no argument";
    case Param::Bool: return "a bool";
    case Param::Int: return "an int";
    case Param::Float: return "a float";
    case Param::String: return "a string";
    }
    return "?";
}

std::string_view ArgumentName(const ConfigurableEvent::Argument& argument) {
    // The cases follow the order of the variant's alternatives, so a change to that order must be
    // repeated here.
    switch (argument.index()) {
    case 0: return "no argument";
    case 1: return "a bool";
    case 2: return "an int";
    case 3: return "a float";
    default: return "a string";
    }
}

// Names a component by owner and type, as in 'Gate:Animator'. A component without an owner gets an
// empty name before the colon.
std::string Describe(const Object& target) {
    if (auto* component = dynamic_cast<const Component*>(&target)) {
        const GameObject* owner = component->gameObject();
        return fmt::format("'{}:{}'", owner ? owner->Name() : std::string(), component->TypeName());
    }
    return fmt::format("'{}'", target.Name());
}

} // namespace

std::unordered_map<std::string, std::vector<OperationRegistry::Operation>>& OperationRegistry::Table() {
    // Built on first use, so registrations made during static initialization work in whatever
    // order they run.
    static std::unordered_map<std::string, std::vector<Operation>> table;
    return table;
}

// Registering the same name and type again replaces the entry in place; another type adds its own
// entry under that name.
void OperationRegistry::AddErased(std::string name, Operation operation) {
    auto& list = Table()[std::move(name)];
    for (auto& existing : list)
        if (existing.type == operation.type) {
            existing = std::move(operation);
            return;
        }
    list.push_back(std::move(operation));
}

float OperationRegistry::AsFloat(const Argument& argument) {
    if (auto* i = std::get_if<int>(&argument)) return static_cast<float>(*i);
    // Throws for anything but a float at this point. Invoke has already run Fits, which lets only
    // floats and ints through for a float parameter.
    return std::get<float>(argument);
}

// The result points into the table's vector, and a later AddErased for the same name can
// invalidate it.
const OperationRegistry::Operation* OperationRegistry::Find(const Object& target, std::string_view operation) {
    auto it = Table().find(std::string(operation));
    if (it == Table().end()) return nullptr;
    // The exact type's own registration wins over one made for a base it derives from.
    const std::type_index type(typeid(target));
    for (const Operation& op : it->second)
        if (op.type == type) return &op;
    // Among entries that merely accept the target, the one registered first wins.
    for (const Operation& op : it->second)
        if (op.accepts(target)) return &op;
    return nullptr;
}

bool OperationRegistry::Offers(const Object& target, std::string_view operation) {
    if (Find(target, operation)) return true;
    if (auto* go = dynamic_cast<const GameObject*>(&target))
        for (auto& component : go->components())
            if (component->IsAlive() && Find(*component, operation)) return true;
    return false;
}

// Asks the target alone; a GameObject's components are not searched here.
bool OperationRegistry::OffersWithoutArgument(const Object& target, std::string_view operation) {
    const Operation* found = Find(target, operation);
    return found && found->param == Param::None;
}

// An operation of the object itself hides one of the same name on its components, and among those
// the first live one that has it is taken. If the argument does not fit that entry, the call fails
// without trying further components.
bool OperationRegistry::Invoke(Object& target, std::string_view operation, const Argument& argument,
                               std::string& error) {
    Object* on = &target;
    const Operation* found = Find(target, operation);
    if (!found)
        if (auto* go = dynamic_cast<GameObject*>(&target))
            for (auto& component : go->components())
                if (component->IsAlive() && (found = Find(*component, operation))) {
                    // The entry was found for this component, so the call must receive it and not
                    // the GameObject.
                    on = component.get();
                    break;
                }
    if (!found) {
        error = fmt::format("{} has no operation '{}'", Describe(target), operation);
        return false;
    }
    if (!Fits(found->param, argument)) {
        error = fmt::format("operation '{}' on {} takes {}, not {}", operation, Describe(*on), ParamName(found->param),
                            ArgumentName(argument));
        return false;
    }
    found->call(*on, argument);
    return true;
}

} // namespace eng
