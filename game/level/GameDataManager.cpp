/*
 * Keeps the player's progress in memory and moves it to and from the save file. Reading checks the
 * stored keys first, tries the backup if they are damaged, and starts afresh when the tourist flag
 * is absent. Coins and theme changes stay in memory until the next save, while passing a level or
 * resetting writes everything at once. The session counters are not saved; their setters pass each
 * new value to analytics.
 */
#include "game/level/GameDataManager.h"

#include <utility>

#include "engine/core/Log.h"
#include "engine/storage/SaveFile.h"
#include "game/services/AnalyticsEventName.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/AnalyticsParameterName.h"

namespace game {

namespace {

void ReportCounter(const std::string& parameter, std::int32_t value) {
    AnalyticsManager::instance().LogEventNextSession(AnalyticsEventName::SessionData, parameter,
                                                     std::to_string(value));
}

// What is wrong with the save file's progress as loaded, or nothing when it is sound.
std::string Damage() {
    using eng::SaveFile;
    using eng::ValueKind;
    // These are the keys SaveData writes, with the kinds ReadData loads them as; a key added to
    // one place belongs in all three.
    const std::pair<const std::string&, ValueKind> keys[] = {
        {GameDataManager::CurrentLevelKey, ValueKind::Int},  {GameDataManager::CurrentThemeKey, ValueKind::Int},
        {GameDataManager::MaxReachedLevelKey, ValueKind::Int}, {GameDataManager::TotalCoinsKey, ValueKind::Int},
        {GameDataManager::CoinsInLevelKey, ValueKind::String}, {GameDataManager::TouristKey, ValueKind::Bool},
    };
    bool holdsProgress = false;
    for (const auto& [key, kind] : keys) {
        // A missing key alone is no damage, as ReadData has a default for it. A file with none of
        // the keys therefore passes as sound and is treated as new.
        if (!SaveFile::KeyExists(key)) continue;
        if (!SaveFile::KeyHolds(key, kind)) return "key \"" + key + "\" holds a value of the wrong type";
        holdsProgress = true;
    }
    // Without the flag the file counts as new and would be reset.
    if (holdsProgress && !SaveFile::KeyExists(GameDataManager::TouristKey))
        return "no \"" + GameDataManager::TouristKey + "\" key beside the progress";
    return {};
}

} // namespace

void GameDataManager::SetPlayedLevelCounts(std::int32_t value) {
    _playedLevelCounts = value;
    ReportCounter(AnalyticsParameterName::LevelCounts, value);
}

void GameDataManager::SetCompleteLevelCounts(std::int32_t value) {
    _completeLevelCounts = value;
    ReportCounter(AnalyticsParameterName::LevelsCompleted, value);
}

void GameDataManager::SetDeathCounts(std::int32_t value) {
    _deathCounts = value;
    ReportCounter(AnalyticsParameterName::TotalDeaths, value);
}

void GameDataManager::SetOpenMenuCounts(std::int32_t value) {
    _openMenuCounts = value;
    ReportCounter(AnalyticsParameterName::OpenMenu, value);
}

void GameDataManager::SetADCounts(std::int32_t value) {
    _ADCounts = value;
    ReportCounter(AnalyticsParameterName::WatchADs, value);
}

// Raises the total and the record of the current theme and level together. A first coin in theme
// 0, level 3 adds the record {0, 3, 1}; a second one turns it into {0, 3, 2}.
void GameDataManager::GainCoin(std::int32_t coinCount) {
    _totalCoin += coinCount;
    for (CoinInLevelData& record : _coinData.CoinsInLevels) {
        if (record.ThemeIndex == _currentThemeIndex && record.LevelIndex == _currentLevel) {
            record.Coins += coinCount;
            return;
        }
    }
    _coinData.CoinsInLevels.push_back({_currentThemeIndex, _currentLevel, coinCount});
}

std::int32_t GameDataManager::GetCoinByLevelIndex(std::int32_t levelIndex) const {
    // The first match wins. GainCoin keeps one record per theme and level, but FromJson does not
    // merge duplicates found in the text.
    for (const CoinInLevelData& record : _coinData.CoinsInLevels)
        if (record.ThemeIndex == _currentThemeIndex && record.LevelIndex == levelIndex) return record.Coins;
    return -1;
}

// The furthest level only rises: with 7 reached, passing level 3 makes 3 the one to resume and
// leaves 7 in place.
void GameDataManager::PassLevel(std::int32_t level) {
    _currentLevel = level;
    if (_maxReachedLevel < level) _maxReachedLevel = level;
    SetCompleteLevelCounts(CompleteLevelCounts() + 1);
    SaveData();
}

// The order matters: recovery has to come before the tourist flag is tested, since a damaged file
// may lack the flag and would otherwise be reset here.
void GameDataManager::ReadData() {
    // A damaged file is kept, and the last good copy taken instead when there is one; only a
    // backup that holds progress counts, so a new file's backup never resets the game.
    if (const std::string damage = Damage(); !damage.empty())
        eng::SaveFile::RecoverFromBackup(damage,
                                         [] { return Damage().empty() && eng::SaveFile::KeyExists(TouristKey); });
    // No tourist flag means no save file yet.
    if (!eng::SaveFile::KeyExists(TouristKey)) {
        ResetData();
        return;
    }
    _currentLevel = eng::SaveFile::LoadInt(CurrentLevelKey, 1);
    _maxReachedLevel = eng::SaveFile::LoadInt(MaxReachedLevelKey, 1);
    _totalCoin = eng::SaveFile::LoadInt(TotalCoinsKey, 0);
    _currentThemeIndex = eng::SaveFile::LoadInt(CurrentThemeKey, 0);
    _isTourist = eng::SaveFile::LoadBool(TouristKey, true);
    _coinData = CoinData{};
    if (eng::SaveFile::KeyExists(CoinsInLevelKey)) {
        std::string problem;
        auto coins = CoinData::FromJson(eng::SaveFile::LoadString(CoinsInLevelKey), problem);
        // Moving the contents out leaves the optional itself engaged, so the message below can
        // still tell skipped entries from a list that was lost entirely.
        if (coins) _coinData = std::move(*coins);
        if (!problem.empty())
            ENG_LOG_ERROR("Save file key \"{}\": {}; {}", CoinsInLevelKey, problem,
                          coins ? "the other entries are kept" : "starting with no coins booked per level");
    }
}

// Saving at once also writes the tourist flag, so the next read finds an existing file instead of
// resetting again. The session counters keep their values.
void GameDataManager::ResetData() {
    _isTourist = true;
    _totalCoin = 0;
    _maxReachedLevel = 1;
    _currentLevel = 1;
    _currentThemeIndex = 0;
    _coinData = CoinData{};
    SaveData();
}

void GameDataManager::SaveData() {
    // One write: a file with only some of the keys would be read as a different progress.
    eng::SaveFile::SaveAll(eng::SaveFile::Batch()
                               .Int(CurrentLevelKey, _currentLevel)
                               .Int(CurrentThemeKey, _currentThemeIndex)
                               .Int(MaxReachedLevelKey, _maxReachedLevel)
                               .Int(TotalCoinsKey, _totalCoin)
                               .String(CoinsInLevelKey, _coinData.ToJson())
                               .Bool(TouristKey, _isTourist));
}

} // namespace game
