#include "game/core/PlatformTools.h"

#include "engine/input/Input.h"
#include "engine/storage/DataFolder.h"

namespace game {

// Phones and desktops alike keep the game's files in its data folder; no build of ours
// reads them from the shipped assets.
std::string PlatformTools::FileRealPathByPlatform() { return eng::DataFolder::Path().string(); }

// The engine already reports the first touch as the primary pointer on touch screens.
glm::vec3 PlatformTools::RealPosByPlatform() {
    const glm::vec3 pointer = eng::Input::mousePosition();
    return {pointer.x, pointer.y, 0.0f};
}

} // namespace game
