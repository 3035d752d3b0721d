#pragma once

namespace eng {

// The audio components and the operations they offer to configurable events.
void RegisterAudioComponents();

} // namespace eng
