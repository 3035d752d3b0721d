#pragma once

namespace game {

// Registers every component type, operation and named routine that scenes and templates may
// name: the engine's and the game's. Call once at start-up, before any scene loads.
void RegisterGameComponents();

} // namespace game
