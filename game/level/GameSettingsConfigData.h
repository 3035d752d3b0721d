#pragma once

#include <string>

#include "game/level/GameSettingType.h"

namespace game {

// The player's settings in the preference store: under the setting's name the text "True" or
// "False" ("Fast" or "Normal" for the speed). A setting never stored is on; the speed is Normal.
class GameSettingsConfigData {
public:
    // How much faster than game time the figure's steps, the room's slides and the death pause
    // run with the speed at Fast.
    static constexpr float kFastRate = 2.0f;

    // A stored text that is neither state in any letter case counts as the default, like a
    // missing one, and is stored again as such (one log line).
    static bool GetSaveData(GameSettingType settingType);
    // 1 at Normal speed, kFastRate at Fast: the timed parts of play divide their seconds by it.
    static float GameTimeRate();
    // Stored at once and applied to the running sound manager.
    static void SaveGameSettings(GameSettingType settingType, bool enable);
    static void WriteToPref(const std::string& key, const std::string& value);
    // "true" when nothing is stored under `key`.
    static std::string GetFromPref(const std::string& key);
};

} // namespace game
