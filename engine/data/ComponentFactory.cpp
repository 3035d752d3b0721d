/*
 * Keeps one process-wide table from type name to creator function, which registration fills and
 * creation looks up. RegisterEngineComponents fills in the engine's share and must run before
 * anything creates those types by name.
 */
#include "engine/data/ComponentFactory.h"

#include "engine/audio/AudioRegistration.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/OperationRegistry.h"
#include "engine/render/RenderRegistration.h"
#include "engine/tilemap/TilemapRegistration.h"
#include "engine/ui/UiRegistration.h"

namespace eng {

// Built on first use, so registration works however early it is called. The transparent comparator
// lets lookups take a string_view without making a string.
std::map<std::string, ComponentFactory::Creator, std::less<>>& ComponentFactory::Table() {
    static std::map<std::string, Creator, std::less<>> table;
    return table;
}

void ComponentFactory::Register(std::string_view typeName, Creator creator) {
    auto [it, inserted] = Table().try_emplace(std::string(typeName), creator);
    // Registering the same creator again is harmless and stays silent; only a different one under
    // the same name warns.
    if (inserted || it->second == creator) return;
    // Two types under one name: a template would silently get the wrong one.
    ENG_LOG_WARN("component type '{}' registered twice; the later registration wins", typeName);
    it->second = creator;
}

std::unique_ptr<Component> ComponentFactory::Create(std::string_view typeName) {
    auto it = Table().find(typeName);
    return it == Table().end() ? nullptr : it->second();
}

bool ComponentFactory::Has(std::string_view typeName) { return Table().contains(typeName); }

std::vector<std::string> ComponentFactory::TypeNames() {
    std::vector<std::string> names;
    for (auto& [name, creator] : Table()) names.push_back(name);
    return names;
}

void RegisterEngineComponents() {
    OperationRegistry::Register<GameObject>("SetActive", &GameObject::SetActive);
    RegisterRenderComponents();
    RegisterAudioComponents();
    RegisterTilemapComponents();
    RegisterUiComponents();
}

} // namespace eng
