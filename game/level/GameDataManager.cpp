#include "game/level/GameDataManager.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "engine/core/Log.h"
#include "engine/storage/SaveFile.h"
#include "game/services/AnalyticsEventName.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/AnalyticsParameterName.h"

namespace game {

namespace {

void ReportCounter(const std::string& parameter, std::int32_t value) {
    AnalyticsManager::instance().LogEventNextSession(AnalyticsEventName::SessionData, parameter, std::to_string(value));
}

// What is wrong with the save file's progress as loaded, or nothing when it is sound.
std::string Damage() {
    using eng::SaveFile;
    using eng::ValueKind;
    const std::pair<const std::string&, ValueKind> keys[] = {
        {GameDataManager::CurrentLevelKey, ValueKind::Int},    {GameDataManager::CurrentThemeKey, ValueKind::Int},
        {GameDataManager::MaxReachedLevelKey, ValueKind::Int}, {GameDataManager::TotalCoinsKey, ValueKind::Int},
        {GameDataManager::CoinsInLevelKey, ValueKind::String}, {GameDataManager::TouristKey, ValueKind::Bool},
    };
    bool holdsProgress = false;
    const std::string* missing = nullptr;
    for (const auto& [key, kind] : keys) {
        if (!SaveFile::KeyExists(key)) {
            if (!missing) missing = &key;
            continue;
        }
        if (!SaveFile::KeyHolds(key, kind)) return "key \"" + key + "\" holds a value of the wrong type";
        holdsProgress = true;
    }
    // Keys added later: older saves do not have them.
    const std::pair<const std::string&, ValueKind> later[] = {
        {GameDataManager::FinishedLevelsKey, ValueKind::String},
        {GameDataManager::BestSwipesKey, ValueKind::String},
        {GameDataManager::PlaySecondsKey, ValueKind::Int},
    };
    for (const auto& [key, kind] : later)
        if (SaveFile::KeyExists(key) && !SaveFile::KeyHolds(key, kind))
            return "key \"" + key + "\" holds a value of the wrong type";
    // The game writes every key at once, so a file without one was not written whole: read on, the
    // key would take its default and the next save would put that over the last good copy.
    if (holdsProgress && missing) return "no \"" + *missing + "\" key beside the progress";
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
    _adCounts = value;
    ReportCounter(AnalyticsParameterName::WatchADs, value);
}

void GameDataManager::FinishLevel(std::int32_t list, std::int32_t level, std::int32_t coins) {
    _finishedLevels.Add(list, level);
    // Only a level that saw a coin gets a record: -1 keeps meaning none was ever taken there.
    if (coins <= 0) return;
    for (CoinInLevelData& record : _coinData.CoinsInLevels) {
        if (record.ThemeIndex == list && record.LevelIndex == level) {
            if (coins > record.Coins) {
                _totalCoin += coins - record.Coins;
                record.Coins = coins;
            }
            return;
        }
    }
    _totalCoin += coins;
    _coinData.CoinsInLevels.push_back({list, level, coins});
}

std::int32_t GameDataManager::GetCoinByLevel(std::int32_t list, std::int32_t level) const {
    for (const CoinInLevelData& record : _coinData.CoinsInLevels)
        if (record.ThemeIndex == list && record.LevelIndex == level) return record.Coins;
    return -1;
}

void GameDataManager::AddPlayTime(float seconds) {
    if (seconds > 0.0f) _playTime += seconds;
}

std::int32_t GameDataManager::PlaySeconds() const {
    return static_cast<std::int32_t>(std::min<double>(_playTime, std::numeric_limits<std::int32_t>::max()));
}

// The furthest level only rises: with 7 reached, passing level 3 makes 3 the one to resume and
// leaves 7 in place.
void GameDataManager::PassLevel(std::int32_t level) {
    _currentLevel = level;
    if (_maxReachedLevel < level) _maxReachedLevel = level;
    SetCompleteLevelCounts(CompleteLevelCounts() + 1);
    SaveData();
}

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
    _maxReachedLevel = ClampSaved(MaxReachedLevelKey, eng::SaveFile::LoadInt(MaxReachedLevelKey, 1), 1,
                                  std::numeric_limits<std::int32_t>::max());
    _totalCoin = ClampSaved(TotalCoinsKey, eng::SaveFile::LoadInt(TotalCoinsKey, 0), 0,
                            std::numeric_limits<std::int32_t>::max());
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
    _finishedLevels = FinishedLevels{};
    _knowsFinishedLevels = eng::SaveFile::KeyExists(FinishedLevelsKey);
    if (_knowsFinishedLevels) {
        std::string problem;
        auto finished = FinishedLevels::FromJson(eng::SaveFile::LoadString(FinishedLevelsKey), problem);
        if (finished) _finishedLevels = std::move(*finished);
        if (!problem.empty())
            ENG_LOG_ERROR("Save file key \"{}\": {}; {}", FinishedLevelsKey, problem,
                          finished ? "the other entries are kept" : "starting with no level finished");
    }
    _bestSwipes = BestSwipes{};
    if (eng::SaveFile::KeyExists(BestSwipesKey)) {
        std::string problem;
        auto best = BestSwipes::FromJson(eng::SaveFile::LoadString(BestSwipesKey), problem);
        if (best) _bestSwipes = std::move(*best);
        if (!problem.empty())
            ENG_LOG_ERROR("Save file key \"{}\": {}; {}", BestSwipesKey, problem,
                          best ? "the other entries are kept" : "starting with no swipes booked per level");
    }
    _playTime = ClampSaved(PlaySecondsKey, eng::SaveFile::LoadInt(PlaySecondsKey, 0), 0,
                           std::numeric_limits<std::int32_t>::max());
}

std::int32_t GameDataManager::ClampSaved(const std::string& key, std::int32_t value, std::int32_t least,
                                         std::int32_t most) {
    const std::int32_t clamped = std::clamp(value, least, most);
    if (clamped != value)
        ENG_LOG_WARN("Save file key \"{}\": {} is out of range ({} to {}); {} is used", key, value, least, most,
                     clamped);
    return clamped;
}

void GameDataManager::ResetData() {
    _isTourist = true;
    _totalCoin = 0;
    _maxReachedLevel = 1;
    _currentLevel = 1;
    _currentThemeIndex = 0;
    _coinData = CoinData{};
    _finishedLevels = FinishedLevels{};
    _knowsFinishedLevels = true;
    _bestSwipes = BestSwipes{};
    _playTime = 0.0;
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
                               .Bool(TouristKey, _isTourist)
                               .String(FinishedLevelsKey, _finishedLevels.ToJson())
                               .String(BestSwipesKey, _bestSwipes.ToJson())
                               .Int(PlaySecondsKey, PlaySeconds()));
}

} // namespace game
