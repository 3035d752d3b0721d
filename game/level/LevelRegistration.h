#pragma once

namespace game {

// The level folder's components (room, spawner, camera, sound) and the operations they offer to
// configurable events. The camera shake is left out: shakes add it themselves, scene data never
// does.
void RegisterLevelComponents();

} // namespace game
