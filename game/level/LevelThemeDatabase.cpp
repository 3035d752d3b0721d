/*
 * Builds the catalogue from a JSON object, leaving each level list to LevelDatabase::FromJson.
 * Load fetches the data asset and passes its path along as the source named in error messages.
 */
#include "game/level/LevelThemeDatabase.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/data/DataAsset.h"
#include "engine/data/Resources.h"

namespace game {

LevelThemeDatabase LevelThemeDatabase::FromJson(const nlohmann::json& json, std::string_view source) {
    LevelThemeDatabase database;
    if (!json.is_object()) {
        ENG_LOG_ERROR("{}: expected the catalogue object", source);
        return database;
    }
    // Read before the themes, so the tourist levels are kept even when the theme list is missing
    // or malformed.
    if (const auto tourist = json.find("_touristLevelDatabase"); tourist != json.end())
        database._touristLevelDatabase = game::LevelDatabase::FromJson(*tourist, source, "_touristLevelDatabase");
    else
        ENG_LOG_ERROR("{}: _touristLevelDatabase: missing", source);
    const auto themes = json.find("_levelDatabase");
    if (themes == json.end() || !themes->is_array()) {
        ENG_LOG_ERROR("{}: _levelDatabase: expected the list of themes", source);
        return database;
    }
    // A malformed theme still adds an empty list, so a theme's index stays equal to its place in
    // the JSON array.
    for (std::size_t i = 0; i < themes->size(); ++i)
        database._levelDatabase.push_back(
            game::LevelDatabase::FromJson((*themes)[i], source, fmt::format("_levelDatabase[{}]", i)));
    return database;
}

std::optional<LevelThemeDatabase> LevelThemeDatabase::Load(std::string_view name) {
    const auto* asset = eng::Resources::Load<eng::DataAsset>(name);
    if (!asset) return std::nullopt;
    return FromJson(asset->json(), asset->path());
}

} // namespace game
