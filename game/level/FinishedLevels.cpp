#include "game/level/FinishedLevels.h"

#include <nlohmann/json.hpp>

#include "engine/data/JsonUtil.h"

namespace game {

bool FinishedLevels::Contains(std::int32_t list, std::int32_t level) const {
    const auto it = Levels.find(list);
    return it != Levels.end() && it->second.contains(level);
}

std::string FinishedLevels::ToJson() const {
    nlohmann::ordered_json lists = nlohmann::ordered_json::array();
    for (const auto& [list, levels] : Levels) {
        nlohmann::ordered_json entry;
        entry["ThemeIndex"] = list;
        entry["Levels"] = levels;
        lists.push_back(std::move(entry));
    }
    nlohmann::ordered_json root;
    root["FinishedLevels"] = std::move(lists);
    return root.dump();
}

std::optional<FinishedLevels> FinishedLevels::FromJson(const std::string& text, std::string& problem) {
    using nlohmann::json;
    problem.clear();
    const json root = json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        problem = root.is_discarded() ? "not valid JSON"
                                      : std::string("a JSON ") + root.type_name() + ", not an object";
        return std::nullopt;
    }
    FinishedLevels data;
    const auto lists = root.find("FinishedLevels");
    if (lists == root.end()) return data;
    if (!lists->is_array()) {
        problem = "FinishedLevels is not a list";
        return std::nullopt;
    }
    int skipped = 0;
    for (const json& entry : *lists) {
        int list = 0;
        const bool readable = entry.is_object() && entry.contains("ThemeIndex") && entry.contains("Levels") &&
                              eng::ReadInt(entry["ThemeIndex"], list) && entry["Levels"].is_array();
        if (!readable) {
            ++skipped;
            continue;
        }
        for (const json& number : entry["Levels"]) {
            int level = 0;
            if (eng::ReadInt(number, level))
                data.Add(list, level);
            else
                ++skipped;
        }
    }
    if (skipped > 0) problem = std::to_string(skipped) + " of its entries are not finished levels";
    return data;
}

} // namespace game
