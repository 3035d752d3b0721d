// The level catalogue: themes, level lists, hints and lights by name.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/data/JsonUtil.h"
#include "fuzz/FuzzSupport.h"
#include "game/level/LevelThemeDatabase.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Setup();
    nlohmann::json json;
    std::string error;
    if (!eng::ParseJson(std::string_view(reinterpret_cast<const char*>(data), size), json, error, "catalogue.json"))
        return 0;
    (void)game::LevelThemeDatabase::FromJson(json, "catalogue.json");
    return 0;
}
