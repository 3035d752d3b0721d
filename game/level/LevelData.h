#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "game/level/HintDataGenerator.h"

namespace game {

// One entry of a level list.
struct LevelData {
    // The level's number within its list: 1 to the list's length.
    std::int32_t Level = 0;
    // The room's Tiled map under the asset root ("levels/tourist/1").
    std::string LevelTemplate;
    std::int32_t CoinAmount = 1;
    // The fewest swipes to the exit, and to the exit with every coin; 0 when not recorded.
    std::int32_t Par = 0;
    std::int32_t CoinPar = 0;
    // None when the level offers no hint.
    std::shared_ptr<const HintDataGenerator> HintData;
};

} // namespace game
