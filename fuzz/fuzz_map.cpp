// A map file as the game reads it, then a few swipes through the room it builds.
#include <cstdint>
#include <string>

#include "app/Simulation.h"
#include "fuzz/FuzzSupport.h"
#include "game/grid/GameEnums.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Setup();
    const std::string file = fuzz::WriteScratch("map.tmj", data, size).string();
    app::Simulation simulation;
    std::string error;
    if (!simulation.Load(file, error)) return 0;
    for (game::Direction d :
         {game::Direction::Right, game::Direction::Down, game::Direction::Left, game::Direction::Up})
        simulation.Swipe(d);
    return 0;
}
