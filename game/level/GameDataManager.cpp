#include "game/level/GameDataManager.h"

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
    for (const CoinInLevelData& record : _coinData.CoinsInLevels)
        if (record.ThemeIndex == _currentThemeIndex && record.LevelIndex == levelIndex) return record.Coins;
    return -1;
}

void GameDataManager::PassLevel(std::int32_t level) {
    _currentLevel = level;
    if (_maxReachedLevel < level) _maxReachedLevel = level;
    SetCompleteLevelCounts(CompleteLevelCounts() + 1);
    SaveData();
}

void GameDataManager::ReadData() {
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
        if (coins) _coinData = std::move(*coins);
        if (!problem.empty())
            ENG_LOG_ERROR("Save file key \"{}\": {}; {}", CoinsInLevelKey, problem,
                          coins ? "the other entries are kept" : "starting with no coins booked per level");
    }
}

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
    eng::SaveFile::SaveInt(CurrentLevelKey, _currentLevel);
    eng::SaveFile::SaveInt(CurrentThemeKey, _currentThemeIndex);
    eng::SaveFile::SaveInt(MaxReachedLevelKey, _maxReachedLevel);
    eng::SaveFile::SaveInt(TotalCoinsKey, _totalCoin);
    eng::SaveFile::SaveString(CoinsInLevelKey, _coinData.ToJson());
    eng::SaveFile::SaveBool(TouristKey, _isTourist);
}

} // namespace game
