#pragma once

#include <string>

namespace game {

// Event names as the analytics reports carry them; the leading spaces are part of the names.
struct AnalyticsEventName {
    static inline const std::string SessionData = "SessionData";
    static inline const std::string LevelData = " LevelData";
    static inline const std::string LevelProgression = " LevelProgression";
    static inline const std::string Platform = "Platform";
};

} // namespace game
