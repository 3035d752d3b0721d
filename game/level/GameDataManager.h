#pragma once

#include <cstdint>
#include <string>

#include "game/core/TSingleton.h"
#include "game/level/BestSwipes.h"
#include "game/level/CoinData.h"
#include "game/level/FinishedLevels.h"

namespace game {

// The player's progress in the save file: where to resume, the furthest level, the coins. The
// play counters live only in memory; each change of one goes to analytics for the next session.
class GameDataManager : public TSingleton<GameDataManager> {
public:
    static inline const std::string CurrentLevelKey = "CurrentLevel";
    static inline const std::string CurrentThemeKey = "CurrentTheme";
    static inline const std::string MaxReachedLevelKey = "MaxReachedLevel";
    static inline const std::string CoinsInLevelKey = "CoinsInLevel";
    static inline const std::string TotalCoinsKey = "TotalCoins";
    static inline const std::string TouristKey = "TouristUser";
    // Added later: older saves do not have it.
    static inline const std::string FinishedLevelsKey = "FinishedLevels";
    static inline const std::string BestSwipesKey = "BestSwipes";
    static inline const std::string PlaySecondsKey = "PlaySeconds";

    void Init() override { ReadData(); }
    void Update(float) override {}
    void Dispose() override { SaveData(); }

    std::int32_t TotalCoin() const { return _totalCoin; }
    std::int32_t MaxReachedLevel() const { return _maxReachedLevel; }
    std::int32_t CurrentLevel() const { return _currentLevel; }
    std::int32_t CurrentTheme() const { return _currentThemeIndex; }

    bool IsTourist() const { return _isTourist; }
    void SetIsTourist(bool value) { _isTourist = value; }

    std::int32_t PlayedLevelCounts() const { return _playedLevelCounts; }
    void SetPlayedLevelCounts(std::int32_t value);
    std::int32_t CompleteLevelCounts() const { return _completeLevelCounts; }
    void SetCompleteLevelCounts(std::int32_t value);
    std::int32_t DeathCounts() const { return _deathCounts; }
    void SetDeathCounts(std::int32_t value);
    std::int32_t OpenMenuCounts() const { return _openMenuCounts; }
    void SetOpenMenuCounts(std::int32_t value);
    std::int32_t ADCounts() const { return _adCounts; }
    void SetADCounts(std::int32_t value);

    // Not saved by itself: the next save takes it along.
    void ChangeTheme(std::int32_t themeIndex) { _currentThemeIndex = themeIndex; }
    // A finished attempt at a level of a list (-1: the tourist levels) took `coins`: the level
    // counts as finished, its record keeps the most coins one attempt took, and the total grows
    // by what the record gained. Saved with the next save.
    void FinishLevel(std::int32_t list, std::int32_t level, std::int32_t coins);
    // The record of a level of a list, or -1 when it has none.
    std::int32_t GetCoinByLevel(std::int32_t list, std::int32_t level) const;
    bool IsLevelFinished(std::int32_t list, std::int32_t level) const { return _finishedLevels.Contains(list, level); }
    // False for a save from before finished levels were kept: the caller may work them out.
    bool KnowsFinishedLevels() const { return _knowsFinishedLevels; }
    void AddFinishedLevel(std::int32_t list, std::int32_t level) { _finishedLevels.Add(list, level); }
    // A finished attempt at a level took `swipes` counted swipes: the level keeps its fewest.
    void BookSwipes(std::int32_t list, std::int32_t level, std::int32_t swipes) {
        _bestSwipes.Book(list, level, swipes);
    }
    // The fewest counted swipes a finished attempt at the level took, or -1 when none did.
    std::int32_t GetBestSwipes(std::int32_t list, std::int32_t level) const { return _bestSwipes.Of(list, level); }
    // Game time spent in the level scene; saved in whole seconds with the next save.
    void AddPlayTime(float seconds);
    std::int32_t PlaySeconds() const;
    // The level is being built: it becomes the one to resume, and everything is saved.
    void PassLevel(std::int32_t level);

    // A saved value outside least..most (an edited or damaged file) comes back clamped, with one
    // line naming the key.
    static std::int32_t ClampSaved(const std::string& key, std::int32_t value, std::int32_t least, std::int32_t most);

    const CoinData& Coins() const { return _coinData; }
    const FinishedLevels& Finished() const { return _finishedLevels; }

private:
    void ReadData();
    void SaveData();
    void ResetData();

    std::int32_t _totalCoin = 0;
    std::int32_t _maxReachedLevel = 1;
    std::int32_t _currentLevel = 1;
    std::int32_t _currentThemeIndex = 0;
    bool _isTourist = true;
    std::int32_t _playedLevelCounts = 0;
    std::int32_t _completeLevelCounts = 0;
    std::int32_t _deathCounts = 0;
    std::int32_t _openMenuCounts = 0;
    std::int32_t _adCounts = 0;
    CoinData _coinData;
    FinishedLevels _finishedLevels;
    BestSwipes _bestSwipes;
    double _playTime = 0.0;
    bool _knowsFinishedLevels = true;
};

} // namespace game
