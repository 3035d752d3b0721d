#pragma once

#include <cstdint>
#include <string_view>

#include "engine/data/FieldVisitor.h"

namespace game {

// The player's on/off settings. The names are also their keys in the preference store.
enum class GameSettingType : std::int32_t {
    Sound = 0,
    Music = 1,
    Shake = 2,
};

inline constexpr eng::EnumName<GameSettingType> kGameSettingTypeNames[] = {
    {GameSettingType::Sound, "Sound"}, {GameSettingType::Music, "Music"}, {GameSettingType::Shake, "Shake"}};

inline std::string_view GameSettingTypeName(GameSettingType type) {
    for (const auto& entry : kGameSettingTypeNames)
        if (entry.value == type) return entry.name;
    return {};
}

} // namespace game
