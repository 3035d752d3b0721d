#pragma once

namespace eng {

// The drawing components (renderers, camera, animator, particles, light, box collider) and the
// operations they offer to configurable events.
void RegisterRenderComponents();

} // namespace eng
