#pragma once

#include <string_view>

#include <glm/glm.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "game/core/DebugHelper.h"

namespace game {

// Conveniences over scene objects, transforms and tweens. Missing arguments are tolerated.
class Extension {
public:
    // Changes the object's own flag only when it differs: no redundant enable/disable hooks.
    static void CustomSetActive(eng::GameObject* obj, bool bActive);
    static void CustomSetActive(eng::Transform* trans, bool bActive);
    // Whether the object's effective state (itself and every parent active) is bActive.
    static bool GetActiveState(const eng::GameObject* obj, bool bActive);

    // The T on the descendant at childPath ("A/B"), added there when forceAdd; none and an
    // error line when the child or the component is missing.
    template <class T>
    static T* FindChildComponent(eng::Transform* trans, std::string_view childPath, bool forceAdd) {
        eng::Transform* child = trans ? trans->Find(childPath) : nullptr;
        if (!child) {
            DebugHelper::ErrorFormat(" can't find {0} child {1}  ", trans ? trans->gameObject()->Name() : "",
                                     childPath);
            return nullptr;
        }
        if (T* found = child->gameObject()->GetComponent<T>()) return found;
        if (!forceAdd) {
            DebugHelper::ErrorFormat(" {0} Component is Null  try forceAdd ", trans->gameObject()->Name());
            return nullptr;
        }
        return child->gameObject()->AddComponent<T>();
    }

    static void RestTransform(eng::Transform* transform);
    // Stops the tween where it is: no jump to its end, no completion callback.
    static void SafeKill(const eng::Tween& tween);
    // Truncates toward zero; NaN gives 0 and values beyond the int range saturate.
    static glm::ivec3 ConvertToVector3Int(const glm::vec3& v);
};

} // namespace game
