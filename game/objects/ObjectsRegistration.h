#pragma once

namespace game {

// The grid objects' components and the operations scene data may wire to them.
void RegisterObjectsComponents();

} // namespace game
