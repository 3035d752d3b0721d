#include "engine/data/SceneLoader.h"

#include <algorithm>
#include <filesystem>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/data/Blueprint.h"
#include "engine/data/Resources.h"
#include "engine/data/TreeBuilder.h"

namespace eng {

void InstallSceneLoader() { Engine::Current().scenes().SetLoader(&LoadSceneFile); }

bool LoadSceneFile(Scene& scene, const std::string& name) {
    Engine& engine = Engine::Current();
    if (&scene != &engine.activeScene()) {
        ENG_LOG_ERROR("scene '{}': can only be built as the active scene", name);
        return true;
    }
    const std::string path = "scenes/" + name + ".json";
    nlohmann::json json;
    std::string error;
    bool missing = false;
    if (!Resources::IsSafeName(name)) {
        ENG_LOG_ERROR("refused scene name '{}': absolute paths and '..' are not allowed", name);
        return true;
    }
    // Only an absent file returns false; other failures are logged here and return true.
    if (!Resources::ReadJson(path, json, error, &missing)) {
        if (missing) return false;
        Log::Write(LogLevel::Error, error);
        return true;
    }
    std::shared_ptr<Blueprint> blueprint = Blueprint::ParseScene(json, path, error);
    if (!blueprint) {
        Log::Write(LogLevel::Error, error);
        return true;
    }
    // Declared outside the block because the deferral must end before the roots are activated,
    // when the whole tree exists.
    std::vector<GameObject*> roots;
    {
        // Inside a scene load this nests in the engine's own deferral, which then wakes the scene.
        Engine::DeferAwake defer;
        roots = TreeBuilder().Build(*blueprint, nullptr);
    }
    for (GameObject* root : roots) engine.ActivateTree(*root);
    return true;
}

std::vector<std::string> SceneFileNames() {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(Resources::Root() / "scenes", ec))
        if (entry.is_regular_file(ec) && entry.path().extension() == ".json")
            names.push_back(entry.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace eng
