#pragma once

#include <string>
#include <vector>

namespace eng {

class Scene;

// Makes SceneManager build scenes it has no builder for from scenes/<name>.json under the
// asset root (Resources::Root).
void InstallSceneLoader();

// Builds scenes/<name>.json into `scene`, which must be the active scene (new roots land there).
// False when there is no such file; a file that is refused or broken is logged and counts as
// found, so it is not reported twice.
bool LoadSceneFile(Scene& scene, const std::string& name);

// The names of the scene files under the asset root, sorted: the scenes a build has.
std::vector<std::string> SceneFileNames();

} // namespace eng
