#pragma once

namespace eng {

// The tile lattice and tile layers, for templates and imported rooms.
void RegisterTilemapComponents();

} // namespace eng
