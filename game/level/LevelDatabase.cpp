/*
 * Turns one JSON level list into a LevelDatabase, reporting faults with the key path where they
 * occur. FromJson reads the theme's name, light and music, then hands each array element to
 * ReadEntry. A fault in an entry's number or map drops that entry, while faults in the other
 * members leave a default and keep it.
 */
#include "game/level/LevelDatabase.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/data/JsonUtil.h"
#include "engine/data/Resources.h"

namespace game {

namespace {

using nlohmann::json;

void Report(std::string_view source, const std::string& at, std::string_view what) {
    ENG_LOG_ERROR("{}: {}: {}", source, at, what);
}

// A string member naming an asset of T's kind; none when absent, null or not loadable.
template <class T>
T* AssetMember(const json& object, const char* key, std::string_view source, const std::string& at) {
    const auto it = object.find(key);
    if (it == object.end() || it->is_null()) return nullptr;
    // The path grows as reading goes deeper: "_levelDatabase[0]" and "_music" give
    // "_levelDatabase[0]._music".
    const std::string where = at + "." + key;
    if (!it->is_string()) {
        Report(source, where, "expected a resource name");
        return nullptr;
    }
    std::string error;
    T* asset = static_cast<T*>(eng::Resources::Load(T::kKind, it->get<std::string>(), error));
    if (!error.empty()) Report(source, where, error);
    return asset;
}

// Returns false when the entry must be dropped; `out` may then be partly filled, so the caller
// must discard it.
bool ReadEntry(const json& entry, std::string_view source, const std::string& at, LevelData& out) {
    if (!entry.is_object()) {
        Report(source, at, "expected a level entry object; it is left out");
        return false;
    }
    const auto level = entry.find("Level");
    if (level == entry.end() || !eng::ReadInt(*level, out.Level)) {
        Report(source, at + ".Level", "expected the level's number; the entry is left out");
        return false;
    }
    const auto map = entry.find("LevelTemplate");
    if (map == entry.end() || !map->is_string() || !eng::Resources::IsSafeName(map->get<std::string>())) {
        Report(source, at + ".LevelTemplate", "expected the room's map under the asset folder; the entry is left out");
        return false;
    }
    out.LevelTemplate = map->get<std::string>();
    // A missing coin count is no fault: the entry silently keeps LevelData's default of 1.
    if (const auto coins = entry.find("CoinAmount"); coins != entry.end() && !eng::ReadInt(*coins, out.CoinAmount))
        Report(source, at + ".CoinAmount", "expected a whole number; 1 is used");
    // Recorded by the solver; a level without them still plays, `validate` reports it.
    for (auto [key, field] : {std::pair{"Par", &out.Par}, std::pair{"CoinPar", &out.CoinPar}})
        if (const auto par = entry.find(key); par != entry.end() && (!eng::ReadInt(*par, *field) || *field < 1)) {
            *field = 0;
            // The field was reset because ReadInt may have stored a number that is out of range: a
            // Par of -3 is read, fails the test and ends as 0, which means not recorded.
            Report(source, at + "." + key, "expected a whole number of swipes, at least 1");
        }
    // An absent, null or wrongly typed hint leaves the pointer empty, which marks a level without
    // a hint.
    if (const auto hint = entry.find("HintData"); hint != entry.end() && !hint->is_null()) {
        if (!hint->is_string())
            Report(source, at + ".HintData", "expected the name of a hint data asset");
        else
            out.HintData = HintDataGenerator::Load(hint->get<std::string>());
    }
    return true;
}

} // namespace

LevelDatabase LevelDatabase::FromJson(const json& json, std::string_view source, const std::string& at) {
    LevelDatabase list;
    if (!json.is_object()) {
        Report(source, at, "expected a level list object");
        return list;
    }
    if (const auto name = json.find("_themeName"); name != json.end() && name->is_string())
        list._themeName = name->get<std::string>();
    list._globalLight = AssetMember<eng::TemplateAsset>(json, "_globalLight", source, at);
    list._music = AssetMember<eng::AudioClip>(json, "_music", source, at);
    const auto entries = json.find("_levelData");
    if (entries == json.end() || !entries->is_array()) {
        Report(source, at + "._levelData", "expected a list of levels");
        return list;
    }
    for (std::size_t i = 0; i < entries->size(); ++i) {
        // A fresh entry for each element, so values from a dropped one can't carry over into the
        // next.
        game::LevelData entry;
        // The reported index is the place in the JSON array, not in the kept list: if element 0 is
        // dropped, element 1 is stored first but still reported as [1].
        if (ReadEntry((*entries)[i], source, fmt::format("{}._levelData[{}]", at, i), entry))
            list._levelData.push_back(std::move(entry));
    }
    // Also reached when the array had elements but each was dropped; the empty list is still
    // returned, so users must cope with it.
    if (list._levelData.empty()) Report(source, at + "._levelData", "a level list needs at least one level");
    return list;
}

} // namespace game
