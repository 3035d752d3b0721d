#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class Component;
class GameObject;
class Transform;
struct ComponentType;

// Where a reference leads: an object, and the component on it when the path names one.
struct PathTarget {
    GameObject* object = nullptr;
    Component* component = nullptr;
};

// What relative paths start from: a template instance's root, or the roots of a scene (whose
// first path segment names a root).
struct PathScope {
    Transform* root = nullptr;
    const std::vector<Transform*>* roots = nullptr;
    // Resolves "@n" tokens (clones use them to name objects exactly); unset elsewhere.
    std::function<bool(std::string_view token, PathTarget& out)> tokens;
};

// Reference paths: "Visual/Key" (an object), "Visual/Key:Animator" (its first Animator),
// "Visual:Animator[1]" (its second), "" or "." (the root), ":Animator" (on the root), and
// "/Root/Child" (from the loaded scenes, for what lies outside a tree).
class ObjectPath {
public:
    // With `want`, the path must lead to a component it accepts; without ":Type" the first such
    // component on the object is taken. False, with `error` set, when the path leads nowhere.
    static bool Resolve(std::string_view path, const PathScope& scope, PathTarget& out, std::string& error,
                        const ComponentType* want = nullptr);

    // The path from `root` to `target`: relative inside root's tree, "/..." from the scene otherwise.
    static std::string Of(const GameObject& target, const Transform* root);
    static std::string Of(const Component& target, const Transform* root);
};

} // namespace eng
