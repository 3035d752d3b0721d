#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/data/Blueprint.h"
#include "engine/data/ObjectPath.h"

namespace eng {

class Component;
class GameObject;
class Transform;

// Builds the objects a blueprint describes, in two passes: first every object and component
// (so that the whole tree exists), then every component's fields, whose references resolve
// against the tree just built. Run it inside an Engine::DeferAwake scope; waking the tree is
// the caller's next step.
class TreeBuilder {
public:
    // A template's root under `parent` (null: a root of the active scene), or a scene's roots.
    // `tokens` resolves "@n" references (clones).
    std::vector<GameObject*> Build(const Blueprint& blueprint, Transform* parent,
                                   std::function<bool(std::string_view, PathTarget&)> tokens = {});

    // What was created from the top blueprint's own entries, depth-first in blueprint order;
    // null where a component could not be created.
    const std::vector<GameObject*>& objects() const { return _objects; }
    const std::vector<Component*>& components() const { return _components; }

private:
    struct FieldJob {
        Component* component;
        const nlohmann::json* fields;
        const Blueprint* source;
        const std::string* keyPath; // lives in the blueprint
        const PathScope* scope;
    };

    GameObject* BuildObject(const BlueprintObject& bp, const Blueprint& source, Transform* parent, PathScope& scope,
                            bool scopeRoot, bool record);
    GameObject* BuildInstance(const BlueprintObject& bp, const Blueprint& source, Transform* parent, PathScope& scope);
    void AddComponents(GameObject& go, const std::vector<BlueprintComponent>& list, const Blueprint& source,
                       const PathScope& scope, bool record);
    PathScope& NewScope();
    void ApplyFields();

    std::deque<PathScope> _scopes; // jobs point into it: a deque keeps addresses
    std::vector<FieldJob> _jobs;
    std::vector<Transform*> _sceneRoots;
    std::vector<std::shared_ptr<const Blueprint>> _nested;
    std::vector<const Blueprint*> _instancing; // templates being built, to stop one including itself
    std::function<bool(std::string_view, PathTarget&)> _tokens;
    std::vector<GameObject*> _objects;
    std::vector<Component*> _components;
};

} // namespace eng
