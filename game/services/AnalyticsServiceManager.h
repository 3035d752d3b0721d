#pragma once

#include <memory>
#include <string>

#include "engine/services/AnalyticsService.h"
#include "game/core/TSingleton.h"

namespace game {

// The game's adapter to the analytics service: initialises it once and records events.
class AnalyticsServiceManager : public TSingleton<AnalyticsServiceManager> {
public:
    // Takes the API key from the build settings.
    AnalyticsServiceManager();

    void Init() override;
    void Update(float) override {}
    void Dispose() override {}

    // Logs the recording status.
    void LogEvent(const std::string& eventName);
    void LogEvent(const std::string& eventName, const eng::EventParameters& parameters);

    // Of the last recorded event.
    eng::AnalyticsEventStatus Status() const { return _status; }

private:
    // A build setting; it never goes into the log.
    const std::string ANALYTICS_API_KEY;
    // The service initialised here, even if another is set later.
    std::shared_ptr<eng::AnalyticsService> _service;
    eng::AnalyticsEventStatus _status = eng::AnalyticsEventStatus::Failed;
};

} // namespace game
