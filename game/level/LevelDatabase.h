#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Ref.h"
#include "engine/data/AudioClip.h"
#include "engine/data/TemplateAsset.h"
#include "game/level/LevelData.h"

namespace game {

// One level list: the tourist levels or a theme, with the theme's light and music.
class LevelDatabase {
public:
    const std::string& ThemeName() const { return _themeName; }
    // Either may be none.
    eng::TemplateAsset* GlobalLight() const { return _globalLight.Get(); }
    eng::AudioClip* Music() const { return _music.Get(); }
    const std::vector<game::LevelData>& LevelData() const { return _levelData; }

    // Faults are logged with `source` and the key path (`at`); what can be read is kept.
    static LevelDatabase FromJson(const nlohmann::json& json, std::string_view source, const std::string& at);

private:
    std::string _themeName;
    eng::Ref<eng::TemplateAsset> _globalLight;
    eng::Ref<eng::AudioClip> _music;
    std::vector<game::LevelData> _levelData;
};

} // namespace game
