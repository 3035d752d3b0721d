#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace game {

// Coins booked for one level of one theme.
struct CoinInLevelData {
    std::int32_t ThemeIndex = 0;
    std::int32_t LevelIndex = 0;
    std::int32_t Coins = 0;

    friend bool operator==(const CoinInLevelData&, const CoinInLevelData&) = default;
};

// Every level that has seen a coin collected. Saved as JSON text that later versions read:
// {"CoinsInLevels":[{"ThemeIndex":0,"LevelIndex":3,"Coins":1}]}
struct CoinData {
    std::vector<CoinInLevelData> CoinsInLevels;

    std::string ToJson() const;
    // Nothing when the text is no such record. Entries that are not coin records are skipped,
    // so one bad entry does not cost the others; `problem` says what was wrong, if anything.
    static std::optional<CoinData> FromJson(const std::string& text, std::string& problem);
};

} // namespace game
