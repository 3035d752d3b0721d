/*
 * Gives the text name of an event status, spelled like its enumerator.
 */
#include "engine/services/AnalyticsService.h"

namespace eng {

std::string_view AnalyticsEventStatusName(AnalyticsEventStatus status) {
    switch (status) {
    case AnalyticsEventStatus::Failed: return "Failed";
    case AnalyticsEventStatus::Recorded: return "Recorded";
    case AnalyticsEventStatus::UniqueCountExceeded: return "UniqueCountExceeded";
    case AnalyticsEventStatus::ParamsCountExceeded: return "ParamsCountExceeded";
    case AnalyticsEventStatus::EventCountExceeded: return "EventCountExceeded";
    case AnalyticsEventStatus::LoggingDelayed: return "LoggingDelayed";
    case AnalyticsEventStatus::AnalyticsDisabled: return "AnalyticsDisabled";
    }
    // Catches numbers cast from elsewhere that match no enumerator. A status added to the enum
    // also ends here until it gets its own case.
    return "Unknown";
}

} // namespace eng
