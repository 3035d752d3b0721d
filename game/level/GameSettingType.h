#pragma once

#include <cstdint>
#include <string_view>

#include "engine/data/FieldVisitor.h"

namespace game {

// The player's two-way settings. The names are also their keys in the preference store.
enum class GameSettingType : std::int32_t {
    Sound = 0,
    Music = 1,
    Shake = 2,
    Speed = 3, // on: Fast
};

inline constexpr eng::EnumName<GameSettingType> kGameSettingTypeNames[] = {{GameSettingType::Sound, "Sound"},
                                                                           {GameSettingType::Music, "Music"},
                                                                           {GameSettingType::Shake, "Shake"},
                                                                           {GameSettingType::Speed, "Speed"}};

// How a setting is stored and labelled: the text of each state, and its state when never stored.
struct GameSettingTexts {
    std::string_view on;
    std::string_view off;
    bool byDefault;
};

inline constexpr GameSettingTexts SettingTexts(GameSettingType type) {
    if (type == GameSettingType::Speed) return {"Fast", "Normal", false};
    return {"True", "False", true};
}

inline std::string_view GameSettingTypeName(GameSettingType type) {
    for (const auto& entry : kGameSettingTypeNames)
        if (entry.value == type) return entry.name;
    return {};
}

} // namespace game
