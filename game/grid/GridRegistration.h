#pragma once

namespace game {

// The grid's components and the operations scene data may wire to them.
void RegisterGridComponents();

} // namespace game
