#include "engine/data/Template.h"

#include <charconv>
#include <unordered_map>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/data/Blueprint.h"
#include "engine/data/JsonFieldWriter.h"
#include "engine/data/Resources.h"
#include "engine/data/TemplateAsset.h"
#include "engine/data/TreeBuilder.h"

namespace eng {

namespace {

// Names every reference of a dump by a token, so the copy can tell which original it meant:
// position-based paths would mix up siblings that share a name.
class CloneTokens {
public:
    // Indexes the original up front, since Resolve matches its parts to the copy's by their
    // position in this walk.
    explicit CloneTokens(GameObject& original) { Index(original); }

    // Numbers targets in the order they are first met: the first is '@0', the next new one '@1',
    // and a repeated target gets its old token. Null stays null in the JSON.
    nlohmann::json Name(const Object* target) {
        if (!target) return nullptr;
        auto [it, inserted] = _tokenOf.try_emplace(target, static_cast<int>(_targets.size()));
        if (inserted) _targets.push_back(Ref<Object>(const_cast<Object*>(target)));
        std::string token = "@";
        token += std::to_string(it->second);
        return token;
    }

    // The copy of an original inside the copied tree, or the original itself outside it.
    bool Resolve(std::string_view token, PathTarget& out, const TreeBuilder& built) const {
        // The number selects an entry of _targets, not a place in the tree. Anything but a whole
        // number in range is refused.
        int index = -1;
        token.remove_prefix(1);
        auto [end, ec] = std::from_chars(token.data(), token.data() + token.size(), index);
        if (ec != std::errc() || end != token.data() + token.size() || index < 0 ||
            index >= static_cast<int>(_targets.size()))
            return false;
        // The Ref gives null once the target is gone, and the reference then stays unresolved.
        Object* target = _targets[index].Get();
        if (!target) return false;
        // A Transform is looked up through its GameObject and is returned as an object.
        if (auto* t = dynamic_cast<Transform*>(target)) target = t->gameObject();
        // A part of the original with index 2 becomes object 2 of the copy. This holds only while
        // the builder creates objects and components in the order of the walk in Index.
        if (auto it = _objectIndex.find(target); it != _objectIndex.end()) {
            out.object = it->second < built.objects().size() ? built.objects()[it->second] : nullptr;
        } else if (auto ct = _componentIndex.find(target); ct != _componentIndex.end()) {
            out.component = ct->second < built.components().size() ? built.components()[ct->second] : nullptr;
        } else if (auto* go = dynamic_cast<GameObject*>(target)) {
            out.object = go;
        } else if (auto* c = dynamic_cast<Component*>(target)) {
            out.component = c;
        }
        return out.object || out.component;
    }

private:
    // The same walk, and the same skipping of dying components, as DumpObject's.
    void Index(GameObject& go) {
        // The parent is numbered before its children, and objects and components are counted
        // separately.
        _objectIndex.emplace(&go, _objectIndex.size());
        for (auto& c : go.components())
            if (c->IsAlive()) _componentIndex.emplace(c.get(), _componentIndex.size());
        for (int i = 0; i < go.transform()->childCount(); ++i)
            if (GameObject* child = go.transform()->GetChild(i)->gameObject(); child->IsAlive()) Index(*child);
    }

    // Token number by target, the reverse of _targets; both grow together in Name.
    std::unordered_map<const Object*, int> _tokenOf;
    std::vector<Ref<Object>> _targets;
    std::unordered_map<const Object*, std::size_t> _objectIndex;
    std::unordered_map<const Object*, std::size_t> _componentIndex;
};

} // namespace

GameObject* Instantiate(const Blueprint& blueprint, Transform* parent) {
    GameObject* root = nullptr;
    {
        // The inner block ends the deferral before ActivateTree runs, so nothing wakes in a
        // half-built tree.
        Engine::DeferAwake defer;
        TreeBuilder builder;
        std::vector<GameObject*> roots = builder.Build(blueprint, parent);
        if (!roots.empty()) root = roots.front();
    }
    if (root) Engine::Current().ActivateTree(*root);
    return root;
}

GameObject* Instantiate(const TemplateAsset& asset, Transform* parent) {
    const std::shared_ptr<const Blueprint>& blueprint = asset.blueprint();
    return Instantiate(*blueprint, parent);
}

GameObject* Instantiate(std::string_view templateName, Transform* parent) {
    std::string error;
    auto* asset = static_cast<TemplateAsset*>(Resources::Load(AssetKind::Template, templateName, error));
    if (!asset) {
        Log::Write(LogLevel::Error, error);
        return nullptr;
    }
    return Instantiate(*asset, parent);
}

// Copies a living object with its children, as it is now. Null is returned, and logged, when there
// is no such object or the dump does not parse.
GameObject* Instantiate(GameObject* original, Transform* parent) {
    if (!original || !original->IsAlive()) {
        ENG_LOG_ERROR("Instantiate: the object to copy is none");
        return nullptr;
    }
    // Must outlive the build below: the dump fills its tokens and the resolver reads them back.
    CloneTokens tokens(*original);
    nlohmann::json dump = DumpObject(*original, [&](const Object* target) { return tokens.Name(target); });
    std::string error;
    std::shared_ptr<Blueprint> blueprint =
        Blueprint::ParseTemplate(std::move(dump), "copy of '" + original->Name() + "'", error);
    if (!blueprint) {
        Log::Write(LogLevel::Error, error);
        return nullptr;
    }
    GameObject* root = nullptr;
    {
        Engine::DeferAwake defer;
        TreeBuilder builder;
        // Holds the builder by reference, so each lookup sees the objects and components it has
        // made by then.
        auto resolve = [&](std::string_view token, PathTarget& out) { return tokens.Resolve(token, out, builder); };
        std::vector<GameObject*> roots = builder.Build(*blueprint, parent, resolve);
        if (!roots.empty()) root = roots.front();
    }
    if (root) Engine::Current().ActivateTree(*root);
    return root;
}

} // namespace eng
