#pragma once

#include <string>

namespace game {

// One counter saved for the next session's report.
struct AnalyticsParameter {
    std::string Parameter;
    std::string ParameterValue;

    friend bool operator==(const AnalyticsParameter&, const AnalyticsParameter&) = default;
};

} // namespace game
