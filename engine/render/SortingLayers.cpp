#include "engine/render/SortingLayers.h"

#include <algorithm>
#include <fstream>

#include "engine/core/Log.h"

namespace eng {

SortingLayers::SortingLayers() : _names{std::string(kDefault)} {}

bool SortingLayers::LoadFromFile(const std::filesystem::path& projectFile) {
    const std::string source = projectFile.generic_string();
    std::ifstream in(projectFile, std::ios::binary);
    if (!in) {
        _names = {std::string(kDefault)};
        ENG_LOG_ERROR("{}: cannot open the project file; only the '{}' sorting layer exists", source, kDefault);
        return false;
    }
    // The false argument turns exceptions off, so broken JSON comes back as a discarded value.
    nlohmann::json project = nlohmann::json::parse(in, nullptr, false);
    if (project.is_discarded()) {
        _names = {std::string(kDefault)};
        ENG_LOG_ERROR("{}: not valid JSON; only the '{}' sorting layer exists", source, kDefault);
        return false;
    }
    return LoadFromJson(project, source);
}

bool SortingLayers::LoadFromJson(const nlohmann::json& project, std::string_view source) {
    _names.clear();
    bool ok = true;
    const nlohmann::json* list = nullptr;
    if (project.is_object()) {
        auto it = project.find("sortingLayers");
        if (it != project.end()) list = &*it;
    }
    if (!list || !list->is_array()) {
        ENG_LOG_ERROR("{}: sortingLayers is {}; only the '{}' sorting layer exists", source,
                      list ? "not an array" : "missing", kDefault);
        ok = false;
    } else {
        for (size_t i = 0; i < list->size(); ++i) {
            const nlohmann::json& entry = (*list)[i];
            if (!entry.is_string() || entry.get_ref<const std::string&>().empty()) {
                ENG_LOG_ERROR("{}: sortingLayers[{}] is not a layer name; skipped", source, i);
                ok = false;
                continue;
            }
            const std::string& name = entry.get_ref<const std::string&>();
            if (IndexOf(name) >= 0) {
                ENG_LOG_ERROR("{}: sortingLayers[{}]: '{}' is listed twice; the first place counts", source, i, name);
                ok = false;
                continue;
            }
            _names.push_back(name);
        }
    }
    if (IndexOf(kDefault) < 0) _names.insert(_names.begin(), std::string(kDefault));
    return ok;
}

int SortingLayers::IndexOf(std::string_view name) const {
    auto it = std::find(_names.begin(), _names.end(), name);
    return it == _names.end() ? -1 : static_cast<int>(it - _names.begin());
}

} // namespace eng
