#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/services/AnalyticsService.h"
#include "game/core/TSingleton.h"
#include "game/services/AnalyticsSaveData.h"

namespace game {

// The game's analytics: every event carries the platform's name; counters of this session are
// kept for the next session's "SessionData" report; sessions are counted.
class AnalyticsManager : public TSingleton<AnalyticsManager> {
public:
    static inline const std::string SessionCountKey = "SessionCountKey";

    // Session start: reports the last session's counters and the platform.
    void Init() override;
    void Update(float) override {}
    void Dispose() override {}

    // Keeps the value for the next session's report; the event name is not used.
    void LogEventNextSession(const std::string& eventName, const std::string& parameter, const std::string& value);
    void LogEvent(const std::string& eventName);
    // Names and values alternating: name, value, name, value ...
    void LogEvent(const std::string& eventName, const std::vector<std::string>& parameter);
    // So that LogEvent(name, {"Coins", "3"}) means the alternating list, not a map.
    void LogEvent(const std::string& eventName, std::initializer_list<std::string> parameter) {
        LogEvent(eventName, std::vector<std::string>(parameter));
    }
    void LogEvent(const std::string& eventName, eng::EventParameters parameters);

private:
    void ReportEvent(const std::string& eventName, const eng::EventParameters& parameters);

    AnalyticsSaveData _analyticsSaveData;
    std::int32_t _sessionCount = 0;
};

} // namespace game
