#include "game/core/DeviceCheckHelper.h"

#include "engine/input/Screen.h"

namespace game {

bool DeviceCheckHelper::IsPhone() {
    // A window minimised to no height has no shape to speak of.
    if (eng::Screen::height() <= 0) return false;
    return static_cast<float>(eng::Screen::width()) / static_cast<float>(eng::Screen::height()) > 1.5f;
}

} // namespace game
