/*
 * Forwards load requests to the current engine's scene manager and builds scenes by name,
 * preferring a registered builder.
 */
#include "engine/core/SceneManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace eng {

void SceneManager::LoadScene(const std::string& name) { Engine::Current().scenes().RequestLoad(name); }

bool SceneManager::Build(Scene& scene, const std::string& name) const {
    if (auto it = _builders.find(name); it != _builders.end()) {
        it->second(scene);
        return true;
    }
    // An unset loader is skipped; one returning false also ends in the error.
    if (_loader && _loader(scene, name)) return true;
    ENG_LOG_ERROR("scene '{}' not found", name);
    return false;
}

} // namespace eng
