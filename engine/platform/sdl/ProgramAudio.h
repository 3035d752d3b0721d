#pragma once

#include <memory>

#include "engine/platform/sdl/AudioLoader.h"

namespace eng {

// How this program reaches its sound card. On the desktop the mixer lives in the audio module
// beside the program and opens on a worker. In the browser it is linked in and opens on the
// game's thread, and only after the player's first key, click or touch: browsers start sound
// only from a gesture and complain about any earlier attempt.
class ProgramAudio {
public:
    static bool WaitsForGesture();
    static std::unique_ptr<AudioLoader> Start();
};

} // namespace eng
