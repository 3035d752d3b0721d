#pragma once

#include <optional>
#include <string>

#include <glm/glm.hpp>

namespace app {

struct PlayOptions {
    bool headless = false;
    // None: the game's own data folder, so a later run resumes. An empty one is refused.
    std::optional<std::string> dataDir;
    std::string script;          // "R,D,tap:Menu/Restart,wait:2,L"
    glm::ivec2 size{1920, 1080}; // the screen the interface lays out on and shot: steps draw
};

// Plays the whole game from the title screen by a script: one JSON line per step, then a summary
// with the saved progress. Exit code 2 for a bad step, an unknown path, unreadable data or a
// scene that cannot be built, 3 when the progress could not be saved.
int RunPlay(const PlayOptions& options);

} // namespace app
