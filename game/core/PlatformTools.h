#pragma once

#include <string>

#include <glm/glm.hpp>

namespace game {

// Where the game keeps its data files and where the pointer is, whatever the platform.
class PlatformTools {
public:
    // Read again on every call: the data folder may be moved (--data-dir).
    static std::string m_FileRealPath() { return FileRealPathByPlatform(); }
    // Screen pixels; z is 0.
    static glm::vec3 m_TouchPosition() { return RealPosByPlatform(); }

private:
    static std::string FileRealPathByPlatform();
    static glm::vec3 RealPosByPlatform();
};

} // namespace game
