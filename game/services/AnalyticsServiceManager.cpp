#include "game/services/AnalyticsServiceManager.h"

#include "engine/services/Services.h"
#include "game/core/DebugHelper.h"
#include "game/services/MessagingListener.h"

namespace game {

AnalyticsServiceManager::AnalyticsServiceManager() : ANALYTICS_API_KEY(eng::Services::Settings().analyticsApiKey) {}

void AnalyticsServiceManager::Init() {
    _service = eng::Services::Analytics();
    eng::AnalyticsOptions options;
    options.crashReporting = true;
    options.logging = true;
    options.logLevel = eng::AnalyticsLogLevel::Verbose;
    options.messaging = true;
    _service->Initialize(ANALYTICS_API_KEY, options);
    DebugHelper::Log("AgentVersion: " + std::to_string(_service->AgentVersion()));
    DebugHelper::Log("ReleaseVersion: " + _service->ReleaseVersion());
    _service->SetMessagingListener(std::make_shared<MessagingListener>());
}

void AnalyticsServiceManager::LogEvent(const std::string& eventName) {
    _status = _service->LogEvent(eventName);
    DebugHelper::Log("Analytics event status: " + std::string(eng::AnalyticsEventStatusName(_status)));
}

// Keeps the status without logging it, unlike the overload above; read it through Status().
void AnalyticsServiceManager::LogEvent(const std::string& eventName, const eng::EventParameters& parameters) {
    _status = _service->LogEvent(eventName, parameters);
}

} // namespace game
