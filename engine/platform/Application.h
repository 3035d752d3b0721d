#pragma once

#include <string>

namespace eng {

// What the running application offers the game beyond a frame.
class Application {
public:
    // Opens `url` through the current engine's platform; false when it cannot.
    static bool OpenURL(const std::string& url);
    // Whether the platform lets the game quit itself.
    static bool CanQuit();
    // Ends the game loop after this frame; leaving the scene saves what it holds.
    static void Quit();
};

} // namespace eng
