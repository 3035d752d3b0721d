#include "game/level/GameSettingsConfigData.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Log.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/level/SoundManager.h"

namespace game {

bool GameSettingsConfigData::GetSaveData(GameSettingType settingType) {
    const std::string key(GameSettingTypeName(settingType));
    if (!eng::PlayerPrefs::HasKey(key)) return true;
    // A value of another kind is read as no text, without the store's own line about it.
    std::string text = eng::PlayerPrefs::KeyHolds(key, eng::ValueKind::String) ? GetFromPref(key) : std::string();
    const auto first = text.find_first_not_of(" \t\r\n");
    const auto last = text.find_last_not_of(" \t\r\n");
    text = first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    if (text == "false") return false;
    if (text == "true") return true;
    // Anything else reads as on, and is stored so: the file then says what the game does.
    ENG_LOG_WARN("{}: key \"{}\" holds neither \"True\" nor \"False\"; read as on and stored as \"True\"",
                 eng::PlayerPrefs::File().string(), key);
    WriteToPref(key, "True");
    return true;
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
