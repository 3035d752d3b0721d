#pragma once

#include <string>

#include <nlohmann/json.hpp>

// What the save churn writes in its round n, so the crash-safety test can tell a whole file of
// one round from anything else.
namespace save_churn {

inline nlohmann::json SaveContent(int n) {
    // Coin records of varying number, so a partly written file differs from every whole one.
    nlohmann::json records = nlohmann::json::array();
    for (int i = 0; i < n % 23; ++i) records.push_back({{"ThemeIndex", i % 3}, {"LevelIndex", i}, {"Coins", n}});
    return {{"CurrentLevel", n},
            {"CurrentTheme", n % 7},
            {"MaxReachedLevel", n},
            {"TotalCoins", 3 * n},
            {"CoinsInLevel", nlohmann::json({{"CoinsInLevels", records}}).dump()},
            {"TouristUser", n % 2 == 0}};
}

inline nlohmann::json PrefsContent(int n) { return {{"Churn", n}, {"Pad", std::string(n % 301, 'p')}}; }

} // namespace save_churn
