/*
 * Finds or builds template instances along three routes. InstanceUnder looks for a child named
 * after the template and builds one if there is none; GetDynamicTemplateObj calls it with the
 * container found in the scenes. Prototype keeps separate inactive copies, keyed by path, for
 * reading a template's values. InstantiateUnder builds a new instance per call and looks nothing
 * up. Failure comes back as null along all three, so callers need to check.
 */
#include "game/objects/DynamicTemplateMgr.h"

#include "engine/core/Engine.h"
#include "engine/data/Resources.h"
#include "engine/data/Template.h"

namespace game {

namespace {

// Searches depth first, the object itself before its children. An inactive or destroyed object
// ends the search of its whole branch.
eng::GameObject* FindActive(eng::GameObject& go, std::string_view name) {
    if (!go.activeInHierarchy() || !go.IsAlive()) return nullptr;
    if (go.Name() == name) return &go;
    eng::Transform* t = go.transform();
    for (int i = 0; i < t->childCount(); ++i)
        if (eng::GameObject* found = FindActive(*t->GetChild(i)->gameObject(), name)) return found;
    return nullptr;
}

// As a file is named: the last segment of "ui/Fader" is "Fader".
std::string_view TemplateName(const eng::TemplateAsset& asset) {
    std::string_view name = asset.Name();
    const size_t slash = name.rfind('/');
    return slash == std::string_view::npos ? name : name.substr(slash + 1);
}

} // namespace

eng::Transform* DynamicTemplateMgr::Container() {
    eng::Engine& engine = eng::Engine::Current();
    // The active scene comes first, so its container wins over one of the same name in the
    // persistent scene.
    for (eng::Scene* scene : {&engine.activeScene(), &engine.persistentScene()})
        for (const auto& root : scene->roots())
            if (eng::GameObject* found = FindActive(*root, kContainerName)) return found->transform();
    ENG_LOG_ERROR("DynamicTemplateMgr: no active object named '{}' to hold the templates", kContainerName);
    return nullptr;
}

eng::GameObject* DynamicTemplateMgr::InstanceUnder(std::string_view pathStr, eng::Transform* trans) {
    if (!trans) return nullptr;
    auto* asset = eng::Resources::Load<eng::TemplateAsset>(pathStr);
    if (!asset) return nullptr;
    const std::string_view name = TemplateName(*asset);
    for (int i = 0; i < trans->childCount(); ++i) {
        eng::GameObject* child = trans->GetChild(i)->gameObject();
        // Looks at direct children only. An inactive one matches too, so an instance switched off
        // by GetDynamicTemplateObj is reused.
        if (child->IsAlive() && child->Name() == name) return child;
    }
    eng::GameObject* instance = eng::Instantiate(*asset, trans);
    // The loop above searches by this name, so the next call finds the instance instead of
    // building a second one.
    if (instance) instance->SetName(std::string(name));
    return instance;
}

eng::GameObject* DynamicTemplateMgr::GetDynamicTemplateObj(std::string_view pathStr, bool bActive) {
    eng::GameObject* instance = InstanceUnder(pathStr, Container());
    if (!instance) return nullptr;
    instance->SetActive(bActive);
    return instance;
}

eng::GameObject* DynamicTemplateMgr::Prototype(std::string_view path) {
    auto* asset = eng::Resources::Load<eng::TemplateAsset>(path);
    if (!asset) return nullptr;
    // The first request for a path creates an empty entry, which falls through to the build below.
    PrototypeEntry& entry = _prototypes[std::string(path)];
    // Kept while both live: a new engine or a reloaded asset gets a fresh copy.
    if (entry.copy && entry.asset.Get() == asset) return entry.copy.Get();
    if (!_prototypeHolder) {
        // Inactive, so the copies under it are built but never woken or updated.
        eng::GameObject* holder = eng::GameObject::Create("DynamicTemplateMgr templates");
        holder->SetActive(false);
        eng::DontDestroyOnLoad(holder);
        _prototypeHolder = holder;
    }
    // A copy still alive here was built from an asset other than the one now loaded.
    if (entry.copy) eng::Destroy(entry.copy.Get());
    entry.asset = asset;
    entry.copy = eng::Instantiate(*asset, _prototypeHolder->transform());
    return entry.copy.Get();
}

eng::GameObject* DynamicTemplateMgr::InstantiateUnder(const eng::TemplateAsset* obj, eng::Transform* parentTrans,
                                                      const glm::vec3& initPos) {
    if (!obj) return nullptr;
    eng::GameObject* instance = eng::Instantiate(*obj, parentTrans);
    if (!instance) return nullptr;
    instance->transform()->SetLocalPosition(initPos);
    return instance;
}

} // namespace game
