/*
 * Stores name and value pairs as JSON under one preference key and reads them back. AddParameter
 * works on the list in memory and writes all of it out on every call, while GetAnalyticsParameter
 * reads only the preference and ignores that list. A new object therefore still returns what an
 * earlier one stored, until its own first AddParameter replaces it.
 */
#include "game/services/AnalyticsSaveData.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/storage/PlayerPrefs.h"

namespace game {

void AnalyticsSaveData::AddParameter(const std::string& paramter, const std::string& value) {
    bool found = false;
    for (AnalyticsParameter& entry : AnalyticsParameterList) {
        if (entry.Parameter == paramter) {
            // A known name is updated in place, which keeps names unique and their order stable.
            entry.ParameterValue = value;
            found = true;
            break;
        }
    }
    if (!found) AnalyticsParameterList.push_back({paramter, value});

    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const AnalyticsParameter& entry : AnalyticsParameterList)
        list.push_back({{"Parameter", entry.Parameter}, {"ParameterValue", entry.ParameterValue}});
    nlohmann::ordered_json root;
    root["AnalyticsParameterList"] = std::move(list);
    // The replace handler matters for text that is not valid UTF-8: the default one would throw,
    // this one substitutes the bad bytes.
    eng::PlayerPrefs::SetString(AnalyticsSaveDataKay,
                                root.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
    eng::PlayerPrefs::Save();
}

std::vector<AnalyticsParameter> AnalyticsSaveData::GetAnalyticsParameter() const {
    std::vector<AnalyticsParameter> result;
    if (!eng::PlayerPrefs::HasKey(AnalyticsSaveDataKay)) return result;
    // With exceptions turned off, malformed text yields a discarded value, which the check below
    // catches.
    const auto root = nlohmann::json::parse(eng::PlayerPrefs::GetString(AnalyticsSaveDataKay), nullptr, false);
    const auto list = root.is_object() ? root.find("AnalyticsParameterList") : root.end();
    // The object test comes before the use of list, which is a real lookup result only for an
    // object.
    if (root.is_discarded() || !root.is_object() || (list != root.end() && !list->is_array())) {
        ENG_LOG_ERROR("Preference \"{}\" is not a saved counter list; nothing to report from the last session",
                      AnalyticsSaveDataKay);
        return result;
    }
    // An object without the list counts as having no counters and is not logged as an error.
    if (list == root.end()) return result;
    int skipped = 0;
    for (const auto& entry : *list) {
        const auto parameter = entry.is_object() ? entry.find("Parameter") : entry.end();
        const auto value = entry.is_object() ? entry.find("ParameterValue") : entry.end();
        // The order guards the dereferences: both iterators are known to be valid before their
        // types are checked.
        if (!entry.is_object() || parameter == entry.end() || value == entry.end() || !parameter->is_string() ||
            !value->is_string()) {
            // A bad entry costs only itself: of three entries with one malformed, two are returned
            // and one is counted for the log.
            ++skipped;
            continue;
        }
        result.push_back({parameter->get<std::string>(), value->get<std::string>()});
    }
    if (skipped > 0)
        ENG_LOG_ERROR("Preference \"{}\": {} entries are not saved counters; skipped", AnalyticsSaveDataKay, skipped);
    return result;
}

} // namespace game
