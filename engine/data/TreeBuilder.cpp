/*
 * Turns a parsed blueprint into live objects and components, then fills in their fields. Build
 * walks the entries through BuildObject, which hands an entry that names a template to
 * BuildInstance; that builds the nested blueprint through BuildObject again, under a PathScope of
 * its own. Fields are not set on the way: they are queued as jobs, and ApplyFields runs them in
 * queue order at the end. The jobs hold plain pointers into scopes and blueprints, so both must
 * stay put until then.
 */
#include "engine/data/TreeBuilder.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/data/ComponentFactory.h"
#include "engine/data/JsonFieldReader.h"
#include "engine/data/Resources.h"
#include "engine/data/TemplateAsset.h"

namespace eng {

namespace {

// Deep enough for any real nesting; a longer chain is a loop through differently named files.
constexpr std::size_t kMaxNesting = 32;

// Sets only what the entry gives, so an instance that names just a position keeps its template's
// rotation and scale.
void ApplyTransform(const BlueprintObject& bp, Transform& t) {
    if (bp.position) t.SetLocalPosition(*bp.position);
    if (bp.rotation) t.SetLocalRotation(*bp.rotation);
    if (bp.scale) t.SetLocalScale(*bp.scale);
}

// Join("", "type") gives "type", with no leading dot; Join("a", "type") gives "a.type".
std::string Join(const std::string& base, std::string_view part) {
    return base.empty() ? std::string(part) : base + "." + std::string(part);
}

} // namespace

// Copies _tokens as it stands, so Build has to store them before it makes the first scope.
PathScope& TreeBuilder::NewScope() {
    PathScope& scope = _scopes.emplace_back();
    scope.tokens = _tokens;
    return scope;
}

std::vector<GameObject*> TreeBuilder::Build(const Blueprint& blueprint, Transform* parent,
                                            std::function<bool(std::string_view, PathTarget&)> tokens) {
    _tokens = std::move(tokens);
    _instancing = {&blueprint};
    std::vector<GameObject*> roots;
    PathScope& scope = NewScope();
    if (blueprint.isScene()) {
        // The scope gets the vector's address, and the loop below fills it before any field is
        // applied.
        scope.roots = &_sceneRoots;
        for (const BlueprintObject& bp : blueprint.roots())
            if (GameObject* go = BuildObject(bp, blueprint, parent, scope, false, true)) {
                _sceneRoots.push_back(go->transform());
                roots.push_back(go);
            }
    } else if (!blueprint.roots().empty()) {
        if (GameObject* go = BuildObject(blueprint.roots().front(), blueprint, parent, scope, true, true))
            roots.push_back(go);
    }
    ApplyFields();
    return roots;
}

GameObject* TreeBuilder::BuildObject(const BlueprintObject& bp, const Blueprint& source, Transform* parent,
                                     PathScope& scope, bool scopeRoot, bool record) {
    if (!bp.templateName.empty()) {
        GameObject* go = BuildInstance(bp, source, parent, scope);
        if (go && scopeRoot) scope.root = go->transform();
        return go;
    }
    GameObject* go = GameObject::Create(bp.name.value_or("GameObject"), parent);
    if (scopeRoot) scope.root = go->transform();
    if (record) _objects.push_back(go);
    ApplyTransform(bp, *go->transform());
    AddComponents(*go, bp.components, source, scope, record);
    for (const BlueprintObject& child : bp.children) BuildObject(child, source, go->transform(), scope, false, record);
    if (bp.active && !*bp.active) go->SetActive(false);
    return go;
}

GameObject* TreeBuilder::BuildInstance(const BlueprintObject& bp, const Blueprint& source, Transform* parent,
                                       PathScope& outer) {
    const auto key = [&] { return Join(bp.keyPath, "template"); };
    std::string error;
    auto* asset = static_cast<TemplateAsset*>(Resources::Load(AssetKind::Template, bp.templateName, error));
    if (!asset) {
        source.Report(key(), error);
        return nullptr;
    }
    std::shared_ptr<const Blueprint> nested = asset->blueprint();
    const bool cycle = std::any_of(_instancing.begin(), _instancing.end(),
                                   [&](const Blueprint* b) { return b->source() == nested->source(); });
    // _instancing counts the top blueprint too, so at most 31 templates can be nested below it.
    if (cycle || _instancing.size() >= kMaxNesting) {
        source.Report(key(), fmt::format("template '{}' contains itself", bp.templateName));
        return nullptr;
    }
    // Queued jobs point into this blueprint, so it is held here even if its asset goes away before
    // ApplyFields.
    _nested.push_back(nested);

    PathScope& inner = NewScope();
    _instancing.push_back(nested.get());
    GameObject* go = BuildObject(nested->roots().front(), *nested, parent, inner, true, false);
    // Only templates still being built count towards a cycle, so siblings may use the same one.
    _instancing.pop_back();
    if (!go) return nullptr;

    if (bp.name) go->SetName(*bp.name);
    ApplyTransform(bp, *go->transform());
    // Extra components and children belong to the including file: its paths, its messages.
    AddComponents(*go, bp.components, source, outer, false);
    for (const BlueprintObject& child : bp.children) BuildObject(child, source, go->transform(), outer, false, false);
    // Overrides run after the nested template's own values, so theirs win.
    for (const BlueprintOverride& ov : bp.overrides) {
        PathTarget target;
        std::string pathError;
        // The path is looked up in the nested tree, already built, while references in the
        // override's values resolve in the including file's scope.
        if (!ObjectPath::Resolve(ov.path, inner, target, pathError)) {
            source.Report(ov.keyPath, pathError);
            continue;
        }
        _jobs.push_back({target.component, &ov.fields, &source, &ov.keyPath, &outer});
    }
    // Unlike a plain object, an instance can also be switched on here, since its template may have
    // switched the root off.
    if (bp.active) go->SetActive(*bp.active);
    return go;
}

void TreeBuilder::AddComponents(GameObject& go, const std::vector<BlueprintComponent>& list, const Blueprint& source,
                                const PathScope& scope, bool record) {
    for (const BlueprintComponent& bp : list) {
        std::unique_ptr<Component> created = ComponentFactory::Create(bp.type);
        if (!created) {
            source.Report(Join(bp.keyPath, "type"), fmt::format("unknown component type '{}'", bp.type));
            // Keeps the list in step with the blueprint's component entries.
            if (record) _components.push_back(nullptr);
            continue;
        }
        Component* c = go.AddComponent(std::move(created));
        if (record) _components.push_back(c);
        if (!bp.enabled) c->SetEnabled(false);
        if (!bp.fields.empty()) _jobs.push_back({c, &bp.fields, &source, &bp.fieldsKey, &scope});
    }
}

void TreeBuilder::ApplyFields() {
    // Order decides: when a template gives a field 1 and an override gives it 2, the template's
    // job was queued first, so 2 is applied last.
    for (const FieldJob& job : _jobs) {
        JsonFieldReader reader(*job.fields, *job.source, *job.scope, *job.keyPath);
        job.component->Reflect(reader);
        reader.ReportUnknownFields(job.component->TypeName());
    }
    _jobs.clear();
}

} // namespace eng
