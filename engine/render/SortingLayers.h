#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace eng {

// The project's sorting layers, back to front, as listed in assets/project.json under
// "sortingLayers". "Default" always exists: where the list does not name it, it goes first.
class SortingLayers {
public:
    static constexpr std::string_view kDefault = "Default";

    SortingLayers();

    // Replaces the layers with the file's list. A missing or broken file, or a bad entry, is
    // logged with the file's name; what can be read is kept and "Default" is always there.
    bool LoadFromFile(const std::filesystem::path& projectFile);
    // `source` names the data in log lines.
    bool LoadFromJson(const nlohmann::json& project, std::string_view source);

    // Position back to front, or -1 for a name that is not a layer.
    int IndexOf(std::string_view name) const;
    const std::vector<std::string>& names() const { return _names; }
    int count() const { return static_cast<int>(_names.size()); }

private:
    std::vector<std::string> _names;
};

} // namespace eng
