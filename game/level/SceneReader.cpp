/*
 * Fills a dropdown with scene names and loads whichever one is picked.
 */
#include "game/level/SceneReader.h"

#include "engine/core/SceneManager.h"
#include "engine/data/FieldVisitor.h"
#include "engine/data/SceneLoader.h"
#include "engine/ui/Dropdown.h"

namespace game {

void SceneReader::Reflect(eng::FieldVisitor& f) {
    f("sceneList", sceneList);
    f("scenesInBuild", scenesInBuild);
}

void SceneReader::Start() {
    if (!sceneList) return;
    // The listener captures `this`, so OnDestroy has to remove it.
    _subscription = sceneList->onValueChanged.AddListener([this](int id) { GoToScene(id); });
    // Appends, so names already in the reflected list stay ahead of these.
    for (std::string& name : eng::SceneFileNames()) scenesInBuild.push_back(std::move(name));
    sceneList->AddOptions(scenesInBuild);
}

void SceneReader::GoToScene(int id) {
    // With three options, ids 0 to 2 load a scene; -1 and 3 do nothing.
    if (!sceneList || id < 0 || id >= static_cast<int>(sceneList->options.size())) return;
    eng::SceneManager::LoadScene(sceneList->options[static_cast<std::size_t>(id)]);
}

void SceneReader::OnDestroy() {
    if (sceneList) sceneList->onValueChanged.RemoveListener(_subscription);
}

} // namespace game
