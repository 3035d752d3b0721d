#include "game/level/GameSettingsConfigData.h"

#include <algorithm>
#include <cctype>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/level/SoundManager.h"

namespace game {

namespace {

std::string Lower(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    return lower;
}

} // namespace

bool GameSettingsConfigData::GetSaveData(GameSettingType settingType) {
    const std::string key(GameSettingTypeName(settingType));
    const GameSettingTexts texts = SettingTexts(settingType);
    if (!eng::PlayerPrefs::HasKey(key)) return texts.byDefault;
    // A value of another kind is read as no text, without the store's own line about it.
    std::string text = eng::PlayerPrefs::KeyHolds(key, eng::ValueKind::String) ? GetFromPref(key) : std::string();
    const auto first = text.find_first_not_of(" \t\r\n");
    const auto last = text.find_last_not_of(" \t\r\n");
    text =
        Lower(first == std::string::npos ? std::string_view() : std::string_view(text).substr(first, last - first + 1));
    if (text == Lower(texts.off)) return false;
    if (text == Lower(texts.on)) return true;
    // Anything else reads as the default, and is stored so: the file then says what the game does.
    const std::string_view stored = texts.byDefault ? texts.on : texts.off;
    ENG_LOG_WARN("{}: key \"{}\" holds neither \"{}\" nor \"{}\"; read and stored as \"{}\"",
                 eng::PlayerPrefs::File().string(), key, texts.on, texts.off, stored);
    WriteToPref(key, std::string(stored));
    return texts.byDefault;
}

float GameSettingsConfigData::GameTimeRate() { return GetSaveData(GameSettingType::Speed) ? kFastRate : 1.0f; }

void GameSettingsConfigData::SaveGameSettings(GameSettingType settingType, bool enable) {
    const GameSettingTexts texts = SettingTexts(settingType);
    WriteToPref(std::string(GameSettingTypeName(settingType)), std::string(enable ? texts.on : texts.off));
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
