#include "engine/data/ObjectPath.h"

#include <algorithm>
#include <charconv>

#include <fmt/format.h>

#include "engine/core/Engine.h"
#include "engine/data/FieldVisitor.h"

namespace eng {

namespace {

// "A/B/C" gives "A" and "B/C"; without a slash the second part is empty. Both are views into the
// caller's text.
std::pair<std::string_view, std::string_view> SplitFirst(std::string_view path) {
    const size_t slash = path.find('/');
    if (slash == std::string_view::npos) return {path, {}};
    return {path.substr(0, slash), path.substr(slash + 1)};
}

// With duplicate names the first matching root decides: the search ends there even if Find has no
// result beneath it.
Transform* FindAmong(const std::vector<Transform*>& roots, std::string_view path) {
    auto [first, rest] = SplitFirst(path);
    for (Transform* root : roots)
        if (root && root->gameObject()->Name() == first) return root->Find(rest);
    return nullptr;
}

// The active scene is searched first, so a root name present in both scenes leads to the active
// one.
Transform* FindInScenes(std::string_view path) {
    if (!Engine::HasCurrent()) return nullptr;
    Engine& engine = Engine::Current();
    auto [first, rest] = SplitFirst(path);
    for (Scene* scene : {&engine.activeScene(), &engine.persistentScene()})
        for (auto& root : scene->roots())
            if (root->IsAlive() && root->Name() == first) return root->transform()->Find(rest);
    return nullptr;
}

Transform* FindObject(std::string_view path, const PathScope& scope, std::string& error) {
    if (!path.empty() && path[0] == '/') {
        if (Transform* t = FindInScenes(path.substr(1))) return t;
        error = fmt::format("no object at '{}' in the loaded scenes", path);
        return nullptr;
    }
    while (path.starts_with("./")) path.remove_prefix(2);
    Transform* found = nullptr;
    if (path.empty() || path == ".") {
        found = scope.root;
        if (!found) error = "a scene has no root object: name one";
        return found;
    }
    if (scope.root)
        found = scope.root->Find(path);
    else if (scope.roots)
        found = FindAmong(*scope.roots, path);
    if (!found) error = fmt::format("no object at '{}'", path);
    return found;
}

// The index drops only on a live match, because && stops before it otherwise. For index 1 the
// first match lowers it to 0 and the second is returned.
Component* NthComponent(const GameObject& go, int index, auto&& matches) {
    for (auto& c : go.components())
        if (c->IsAlive() && matches(*c) && index-- == 0) return c.get();
    return nullptr;
}

// "Animator[2]" -> ("Animator", 2); no suffix is index 0.
bool SplitIndex(std::string_view type, std::string_view& name, int& index) {
    name = type;
    index = 0;
    if (!type.ends_with(']')) return true;
    const size_t open = type.rfind('[');
    if (open == std::string_view::npos) return false;
    // Leaves out both brackets: "Animator[2]" has 11 characters with '[' at 8, so one digit
    // remains.
    std::string_view digits = type.substr(open + 1, type.size() - open - 2);
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
    // The whole text between the brackets must be a number, so "[]" and "[2x]" fail, and "[-1]"
    // parses but is refused as negative.
    if (ec != std::errc() || end != digits.data() + digits.size() || index < 0) return false;
    name = type.substr(0, open);
    return true;
}

} // namespace

// After a failure `out` may still hold the object that was found, so go by the return value alone.
bool ObjectPath::Resolve(std::string_view path, const PathScope& scope, PathTarget& out, std::string& error,
                         const ComponentType* want) {
    out = {};
    std::string_view objectPart = path;
    std::string_view typeName;
    int typeIndex = 0;
    bool named = false;

    // Without a token resolver in the scope, '@' is an ordinary character of a name.
    if (!path.empty() && path[0] == '@' && scope.tokens) {
        if (!scope.tokens(path, out) || (!out.object && !out.component)) {
            error = fmt::format("'{}' no longer exists", path);
            return false;
        }
        if (out.component) out.object = out.component->gameObject();
    } else {
        // The last colon splits, so "Door:1:Animator" means an Animator on the object "Door:1".
        if (const size_t colon = path.rfind(':'); colon != std::string_view::npos) {
            objectPart = path.substr(0, colon);
            named = true;
            if (!SplitIndex(path.substr(colon + 1), typeName, typeIndex) || typeName.empty()) {
                error = fmt::format("'{}': expected \"Path:Component\" or \"Path:Component[n]\"", path);
                return false;
            }
        }
        Transform* t = FindObject(objectPart, scope, error);
        if (!t) return false;
        out.object = t->gameObject();
    }

    const std::string_view shown = objectPart.empty() ? std::string_view(".") : objectPart;
    // The exact type name is tried first. The fallback counts afresh over the accepted components:
    // with an Interactable followed by a Door derived from it, "Interactable[1]" fails the first
    // pass and finds the Door in the second.
    if (named) {
        out.component =
            NthComponent(*out.object, typeIndex, [&](const Component& c) { return c.TypeName() == typeName; });
        // "Obj:Interactable" for a Ref<Interactable> also finds a Door deriving from it.
        if (!out.component && want && want->name == typeName)
            out.component = NthComponent(*out.object, typeIndex, [&](const Component& c) { return want->accepts(c); });
        if (!out.component) {
            error = typeIndex == 0 ? fmt::format("'{}' has no component {}", shown, typeName)
                                   : fmt::format("'{}' has no component {}[{}]", shown, typeName, typeIndex);
            return false;
        }
    } else if (want && !out.component) {
        out.component = NthComponent(*out.object, 0, [&](const Component& c) { return want->accepts(c); });
        if (!out.component) {
            error = fmt::format("'{}' has no {}", path.empty() ? std::string_view(".") : path, want->name);
            return false;
        }
    }
    // Still needed here: a token can bring its own component, and a path can name an existing type
    // that does not suit the field.
    if (want && out.component && !want->accepts(*out.component)) {
        error = fmt::format("'{}' is a {}, not a {}", path, out.component->TypeName(), want->name);
        return false;
    }
    return true;
}

// Inside the tree the walk stops below `root`, whose own name is left out; outside it runs to the
// topmost parent. With root Player, its descendant Key under Visual is "Visual/Key"; from
// elsewhere it is "/Player/Visual/Key".
std::string ObjectPath::Of(const GameObject& target, const Transform* root) {
    const Transform* t = target.transform();
    const bool inside = root && t->IsChildOf(root);
    if (inside && t == root) return ".";
    std::vector<const std::string*> names;
    // Names are gathered from the target upwards, so the loop below joins them in reverse.
    for (const Transform* at = t; at && at != (inside ? root : nullptr); at = at->parent())
        names.push_back(&at->gameObject()->Name());
    std::string path = inside ? "" : "/";
    for (auto it = names.rbegin(); it != names.rend(); ++it) {
        if (it != names.rbegin()) path += '/';
        path += **it;
    }
    return path;
}

std::string ObjectPath::Of(const Component& target, const Transform* root) {
    const GameObject* go = target.gameObject();
    if (!go) return {};
    std::string path = Of(*go, root);
    // On the root itself the object part is empty, which gives ":Animator" rather than
    // ".:Animator".
    if (path == ".") path.clear();
    path += ':';
    path += target.TypeName();
    int index = 0;
    for (auto& c : go->components()) {
        // Stops before counting the target, so the index is the number of live components of its
        // type ahead of it: none gives no suffix, two give "[2]".
        if (c.get() == &target) break;
        if (c->IsAlive() && c->TypeName() == target.TypeName()) ++index;
    }
    if (index > 0) path += fmt::format("[{}]", index);
    return path;
}

} // namespace eng
