#pragma once

#include <string>

#include <glm/glm.hpp>

namespace app {

// The game from the title screen without a window, for `frames` frames of 1/60 s.
int RunHeadless(int frames);

// The same, then the picture of the last frame as a PNG file of `size` pixels; no display needed.
int RunScreenshot(const std::string& file, int frames, glm::ivec2 size);

} // namespace app
