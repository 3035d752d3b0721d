#pragma once

#include <string>
#include <vector>

#include "game/services/AnalyticsParameter.h"

namespace game {

// This session's counters, kept in the preference store on every change so that the next
// session can report them even if this one ends abruptly. Stored as
// {"AnalyticsParameterList":[{"Parameter":"LevelCounts","ParameterValue":"3"}]}.
class AnalyticsSaveData {
public:
    static inline const std::string AnalyticsSaveDataKay = "AnalyticsSaveData";

    // One entry per parameter name, in order of first use.
    std::vector<AnalyticsParameter> AnalyticsParameterList;

    // Sets or appends the entry, then writes the whole list and flushes the store.
    void AddParameter(const std::string& paramter, const std::string& value);
    // The stored list; empty (logged) when the stored text is unreadable.
    std::vector<AnalyticsParameter> GetAnalyticsParameter() const;
};

} // namespace game
