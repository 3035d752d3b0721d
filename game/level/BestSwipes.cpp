#include "game/level/BestSwipes.h"

#include <nlohmann/json.hpp>

#include "engine/data/JsonUtil.h"

namespace game {

std::int32_t BestSwipes::Of(std::int32_t list, std::int32_t level) const {
    const auto it = Records.find({list, level});
    return it == Records.end() ? -1 : it->second;
}

void BestSwipes::Book(std::int32_t list, std::int32_t level, std::int32_t swipes) {
    if (swipes <= 0) return;
    const auto [it, added] = Records.try_emplace({list, level}, swipes);
    if (!added && swipes < it->second) it->second = swipes;
}

std::string BestSwipes::ToJson() const {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const auto& [at, swipes] : Records) {
        nlohmann::ordered_json entry;
        entry["ThemeIndex"] = at.first;
        entry["LevelIndex"] = at.second;
        entry["Swipes"] = swipes;
        list.push_back(std::move(entry));
    }
    nlohmann::ordered_json root;
    root["BestSwipes"] = std::move(list);
    return root.dump();
}

std::optional<BestSwipes> BestSwipes::FromJson(const std::string& text, std::string& problem) {
    using nlohmann::json;
    problem.clear();
    const json root = json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        problem = root.is_discarded() ? "not valid JSON"
                                      : std::string("a JSON ") + root.type_name() + ", not an object";
        return std::nullopt;
    }
    BestSwipes data;
    const auto list = root.find("BestSwipes");
    if (list == root.end()) return data;
    if (!list->is_array()) {
        problem = "BestSwipes is not a list";
        return std::nullopt;
    }
    int skipped = 0;
    for (const json& entry : *list) {
        int theme = 0, level = 0, swipes = 0;
        const bool readable = entry.is_object() && entry.contains("ThemeIndex") && entry.contains("LevelIndex") &&
                              entry.contains("Swipes") && eng::ReadInt(entry["ThemeIndex"], theme) &&
                              eng::ReadInt(entry["LevelIndex"], level) && eng::ReadInt(entry["Swipes"], swipes) &&
                              swipes > 0;
        if (readable)
            data.Book(theme, level, swipes);
        else
            ++skipped;
    }
    if (skipped > 0) problem = std::to_string(skipped) + " of its entries are not swipe records";
    return data;
}

} // namespace game
