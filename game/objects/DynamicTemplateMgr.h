#pragma once

#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>

#include <glm/glm.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/data/TemplateAsset.h"
#include "game/core/DebugHelper.h"
#include "game/core/TSingleton.h"

namespace game {

// Loads templates from the built-in resources and keeps one instance of each, named after the
// template, under a container object of the scene (or under any transform the caller names).
class DynamicTemplateMgr : public TSingleton<DynamicTemplateMgr> {
public:
    // The active scene object that holds the instances of the container forms.
    static constexpr std::string_view kContainerName = "DynamicTemplates";

    void Init() override {}
    void Update(float /*deltaTime*/) override {}
    void Dispose() override {}

    // The instance of the template under the container, created if missing, activated or
    // deactivated; none when it cannot be had.
    eng::GameObject* GetDynamicTemplateObj(std::string_view pathStr, bool bActive);

    template <class T>
    T* GetDynamicTemplate(std::string_view pathStr) {
        return GetTemplate<T>(pathStr, Container());
    }

    // The T of the instance named after the template among trans's children, created if missing.
    template <class T>
    T* GetTemplate(std::string_view pathStr, eng::Transform* trans) {
        eng::GameObject* instance = InstanceUnder(pathStr, trans);
        T* found = instance ? ComponentOf<T>(*instance) : nullptr;
        if (!found) ENG_LOG_ERROR("DynamicTemplateMgr: no template found at '{}'", pathStr);
        return found;
    }

    // The T of the template itself: one inactive copy per template, kept aside, that stands
    // for the template (its values can be read; it never runs).
    template <class T>
    T* GetTemplate(std::string_view path) {
        eng::GameObject* prototype = Prototype(path);
        T* found = prototype ? ComponentOf<T>(*prototype) : nullptr;
        if (!found) DebugHelper::ErrorFormat("{0} is not find", path);
        return found;
    }

    // A new instance of obj under parentTrans at local initPos; its T, or none.
    template <class T>
    T* InstantiateTemplate(const eng::TemplateAsset* obj, eng::Transform* parentTrans, const glm::vec3& initPos) {
        eng::GameObject* instance = InstantiateUnder(obj, parentTrans, initPos);
        return instance ? ComponentOf<T>(*instance) : nullptr;
    }

private:
    // Transform is not a component here, but asking for it is as natural as in the scene editor.
    template <class T>
    static T* ComponentOf(eng::GameObject& go) {
        if constexpr (std::is_same_v<T, eng::Transform>)
            return go.transform();
        else if constexpr (std::is_same_v<T, eng::GameObject>)
            return &go;
        else
            return go.template GetComponent<T>();
    }

    // The active object named kContainerName; none, and an error line, when there is none.
    eng::Transform* Container();
    eng::GameObject* InstanceUnder(std::string_view pathStr, eng::Transform* trans);
    eng::GameObject* Prototype(std::string_view path);
    eng::GameObject* InstantiateUnder(const eng::TemplateAsset* obj, eng::Transform* parentTrans,
                                      const glm::vec3& initPos);

    struct PrototypeEntry {
        eng::Ref<eng::TemplateAsset> asset;
        eng::Ref<eng::GameObject> copy;
    };
    eng::Ref<eng::GameObject> _prototypeHolder;
    std::unordered_map<std::string, PrototypeEntry> _prototypes;
};

} // namespace game
