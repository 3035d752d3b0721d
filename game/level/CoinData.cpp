/*
 * Converts the per-level coin records to JSON text and back. Writing lists the records in their
 * stored order. Reading separates text that is unusable as a whole, which gives no result, from
 * single bad entries, which are counted and left out while the rest is returned.
 */
#include "game/level/CoinData.h"

#include <limits>

#include <nlohmann/json.hpp>

namespace game {

namespace {

using nlohmann::json;

// Members missing from a record read as 0, as the record's serialiser leaves them.
bool ReadMember(const json& entry, const char* key, std::int32_t& out) {
    const auto it = entry.find(key);
    if (it == entry.end()) return true;
    if (!it->is_number_integer()) return false;
    // The parser stores non-negative integers as unsigned. They are range-checked in that type
    // because a value above the signed 64-bit range would wrap on conversion: 18446744073709551615
    // would pass as -1.
    if (it->is_number_unsigned()) {
        const auto v = it->get<std::uint64_t>();
        if (v > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) return false;
        out = static_cast<std::int32_t>(v);
        return true;
    }
    const auto v = it->get<std::int64_t>();
    if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max()) return false;
    out = static_cast<std::int32_t>(v);
    return true;
}

} // namespace

std::string CoinData::ToJson() const {
    // The ordered variant keeps members in insertion order; plain json would sort them by name.
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const CoinInLevelData& record : CoinsInLevels) {
        nlohmann::ordered_json entry;
        entry["ThemeIndex"] = record.ThemeIndex;
        entry["LevelIndex"] = record.LevelIndex;
        entry["Coins"] = record.Coins;
        list.push_back(std::move(entry));
    }
    nlohmann::ordered_json root;
    root["CoinsInLevels"] = std::move(list);
    return root.dump();
}

std::optional<CoinData> CoinData::FromJson(const std::string& text, std::string& problem) {
    problem.clear();
    // With exceptions turned off, a syntax error comes back as a discarded value.
    const json root = json::parse(text, nullptr, false);
    if (root.is_discarded()) {
        problem = "not valid JSON";
        return std::nullopt;
    }
    if (!root.is_object()) {
        problem = std::string("a JSON ") + root.type_name() + ", not an object";
        return std::nullopt;
    }
    CoinData data;
    const auto list = root.find("CoinsInLevels");
    // An object without the list is valid and means no coins yet, so no problem is reported.
    if (list == root.end()) return data;
    if (!list->is_array()) {
        problem = "CoinsInLevels is not a list";
        return std::nullopt;
    }
    int skipped = 0;
    for (const json& entry : *list) {
        // A fresh record per entry keeps values from a half-read bad entry out of the next one. An
        // entry of {"Coins":2} yields theme 0, level 0 and 2 coins.
        CoinInLevelData record;
        if (entry.is_object() && ReadMember(entry, "ThemeIndex", record.ThemeIndex) &&
            ReadMember(entry, "LevelIndex", record.LevelIndex) && ReadMember(entry, "Coins", record.Coins))
            data.CoinsInLevels.push_back(record);
        else
            ++skipped;
    }
    if (skipped > 0) problem = std::to_string(skipped) + " of its entries are not coin records";
    return data;
}

} // namespace game
