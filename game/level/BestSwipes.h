#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>

namespace game {

// The fewest counted swipes any finished attempt took, per level of a level list (-1: the tourist
// list). Saved as JSON text: {"BestSwipes":[{"ThemeIndex":-1,"LevelIndex":1,"Swipes":7}]}
struct BestSwipes {
    std::map<std::pair<std::int32_t, std::int32_t>, std::int32_t> Records;

    // The record of a level, or -1 when it has none.
    std::int32_t Of(std::int32_t list, std::int32_t level) const;
    // Keeps `swipes` when the level has no record or a worse one; an attempt of no swipes is none.
    void Book(std::int32_t list, std::int32_t level, std::int32_t swipes);

    std::string ToJson() const;
    // Nothing when the text is no such record. Entries that cannot be read are skipped, so one
    // bad entry does not cost the others; `problem` says what was wrong, if anything.
    static std::optional<BestSwipes> FromJson(const std::string& text, std::string& problem);
};

} // namespace game
