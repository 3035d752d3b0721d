/*
 * Keeps the on/off settings as text in the preference store, under each setting's name. A read
 * trims and lower-cases the text before comparing it; a write is saved at once and then passed on
 * to the sound manager, if one exists.
 */
#include "game/level/GameSettingsConfigData.h"

#include <algorithm>
#include <cctype>

#include "engine/storage/PlayerPrefs.h"
#include "game/level/SoundManager.h"

namespace game {

bool GameSettingsConfigData::GetSaveData(GameSettingType settingType) {
    std::string text = GetFromPref(std::string(GameSettingTypeName(settingType)));
    const auto first = text.find_first_not_of(" \t\r\n");
    const auto last = text.find_last_not_of(" \t\r\n");
    // Blank text has no first character and becomes empty, which counts as on. For " False\n"
    // first is 1 and last is 5, so the five letters of "False" remain.
    text = first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text != "false";
}

void GameSettingsConfigData::SaveGameSettings(GameSettingType settingType, bool enable) {
    WriteToPref(std::string(GameSettingTypeName(settingType)), enable ? "True" : "False");
    if (SoundManager* sound = SoundManager::instance()) sound->ApplySettings();
}

void GameSettingsConfigData::WriteToPref(const std::string& key, const std::string& value) {
    eng::PlayerPrefs::SetString(key, value);
    // A setting the player changed must survive the program being killed right after.
    eng::PlayerPrefs::Save();
}

std::string GameSettingsConfigData::GetFromPref(const std::string& key) {
    return eng::PlayerPrefs::GetString(key, "true");
}

} // namespace game
