#pragma once

#include <string>

namespace app {

struct PlayOptions {
    bool headless = false;
    std::string dataDir;  // empty: the game's own data folder, so a later run resumes
    std::string script;   // "R,D,tap:Menu/Restart,wait:2,L"
};

// Plays the whole game from the title screen by a script: one JSON line per step, then a summary
// with the saved progress. Exit code 2 for a bad step, an unknown path or unreadable data, 3
// when the progress could not be saved.
int RunPlay(const PlayOptions& options);

} // namespace app
