#pragma once

#include <string>

#include "game/level/GameSettingType.h"

namespace game {

// The player's settings in the preference store: the text "True" or "False" under the
// setting's name. A setting never stored is on.
class GameSettingsConfigData {
public:
    // A stored text that is no boolean in any letter case counts as on, like a missing one, and
    // is stored again as "True" (one log line).
    static bool GetSaveData(GameSettingType settingType);
    // Stored at once and applied to the running sound manager.
    static void SaveGameSettings(GameSettingType settingType, bool enable);
    static void WriteToPref(const std::string& key, const std::string& value);
    // "true" when nothing is stored under `key`.
    static std::string GetFromPref(const std::string& key);
};

} // namespace game
