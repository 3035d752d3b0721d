#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/level/LevelDatabase.h"

namespace game {

// The catalogue: the tourist levels and the themes in playing order.
//
//   {"_touristLevelDatabase": <list>, "_levelDatabase": [<list>, ...]}
//   <list>: {"_themeName": "Caves", "_globalLight": "template:lights/Caves", "_music": "clip:music/caves",
//            "_levelData": [{"Level": 1, "LevelTemplate": "levels/caves/1", "CoinAmount": 1,
//                            "HintData": "data:hints/caves1"}]}
class LevelThemeDatabase {
public:
    const game::LevelDatabase& TouristLevelDatabase() const { return _touristLevelDatabase; }
    const std::vector<game::LevelDatabase>& LevelDatabase() const { return _levelDatabase; }

    static LevelThemeDatabase FromJson(const nlohmann::json& json, std::string_view source);
    // The data asset of that name; none (logged) when it cannot be read.
    static std::optional<LevelThemeDatabase> Load(std::string_view name);

private:
    game::LevelDatabase _touristLevelDatabase;
    std::vector<game::LevelDatabase> _levelDatabase;
};

} // namespace game
