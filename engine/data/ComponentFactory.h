#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"

namespace eng {

// Component types by their registered name, for templates and scenes. Registration is explicit,
// at start-up: a static library drops object files that only register themselves.
class ComponentFactory {
public:
    using Creator = std::unique_ptr<Component> (*)();

    // Uses T::kTypeName, which ENG_COMPONENT declares.
    template <class T>
    static void Register() {
        Register(T::kTypeName, []() -> std::unique_ptr<Component> { return std::make_unique<T>(); });
    }
    static void Register(std::string_view typeName, Creator creator);

    // Null for a name nobody registered.
    static std::unique_ptr<Component> Create(std::string_view typeName);
    static bool Has(std::string_view typeName);
    static std::vector<std::string> TypeNames();

private:
    static std::map<std::string, Creator, std::less<>>& Table();
};

// Registers the engine's own component types and the operations they and GameObject offer to
// configurable events. The one place for them; the game registers its own next to it.
void RegisterEngineComponents();

} // namespace eng
