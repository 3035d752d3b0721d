#pragma once

namespace game {

// The menu and HUD components scenes may name, and the operations their data calls.
void RegisterUiComponents();

} // namespace game
