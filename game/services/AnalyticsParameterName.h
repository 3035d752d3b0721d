#pragma once

#include <string>

namespace game {

// Parameter names of the analytics events and of the counters saved for the next session.
struct AnalyticsParameterName {
    static inline const std::string LevelName = "Levels";
    static inline const std::string LevelCounts = "LevelCounts";
    static inline const std::string LevelsCompleted = "LevelsCompleted";
    static inline const std::string TotalDeaths = "TotalDeaths";
    static inline const std::string WatchADs = "AD";
    static inline const std::string OpenMenu = "Menu";
    static inline const std::string GainCoins = "Coins";
    static inline const std::string ThemeName = "ThemeName";
    static inline const std::string Deaths = "DeathInLevel";
    static inline const std::string Swipes = "Swipes";
    static inline const std::string Platform = "Platform";
    static inline const std::string IsFirstSession = "IsFirstSession";
};

} // namespace game
