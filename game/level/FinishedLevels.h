#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>

namespace game {

// The levels finished in each level list: -1 is the tourist list, 0 on the themes by index.
// Saved as JSON text: {"FinishedLevels":[{"ThemeIndex":-1,"Levels":[1,2,3]}]}
struct FinishedLevels {
    std::map<std::int32_t, std::set<std::int32_t>> Levels;

    bool Contains(std::int32_t list, std::int32_t level) const;
    void Add(std::int32_t list, std::int32_t level) { Levels[list].insert(level); }

    std::string ToJson() const;
    // Nothing when the text is no such record. Entries that cannot be read are skipped, so one
    // bad entry does not cost the others; `problem` says what was wrong, if anything.
    static std::optional<FinishedLevels> FromJson(const std::string& text, std::string& problem);
};

} // namespace game
