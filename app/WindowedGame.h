#pragma once

#include <glm/glm.hpp>

namespace app {

struct WindowedOptions {
    glm::ivec2 size{0, 0};            // zero: the size the window had last time
    int headlessFrames = 180;         // how long to play headless when there is no display
    bool exitAfterFirstFrame = false; // for measuring start-up
};

// Opens the game's window at the title screen and runs it until the player quits. Without a
// display it says so in one line and plays headless instead; without a sound card it runs silent.
int RunWindowed(const WindowedOptions& options);

} // namespace app
