#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace eng {

// What became of a recorded event. The numbers are the analytics services' own.
enum class AnalyticsEventStatus {
    Failed = 0,
    Recorded = 1,
    UniqueCountExceeded = 2,
    ParamsCountExceeded = 3,
    EventCountExceeded = 4,
    LoggingDelayed = 5,
    AnalyticsDisabled = 6,
};

std::string_view AnalyticsEventStatusName(AnalyticsEventStatus status);

// How much the service writes to the engine log about itself; Verbose is the most.
enum class AnalyticsLogLevel { Error, Warn, Info, Debug, Verbose };

struct AnalyticsOptions {
    bool crashReporting = false;
    bool logging = false;
    AnalyticsLogLevel logLevel = AnalyticsLogLevel::Info;
    bool messaging = false;
};

// An event's parameters, name to value.
using EventParameters = std::map<std::string, std::string>;

struct PushMessage {
    std::string title;
    std::string body;
    std::map<std::string, std::string> data;
};

// Push messages that arrive through the analytics service.
class PushMessageListener {
public:
    virtual ~PushMessageListener() = default;
    // True when the listener handled the message itself.
    virtual bool OnNotificationReceived(const PushMessage& message) = 0;
    virtual bool OnNotificationClicked(const PushMessage& message) = 0;
    virtual void OnNotificationCancelled(const PushMessage& message) = 0;
    virtual void OnTokenRefresh(const std::string& token) = 0;
    // A message some other sender delivered; the service does not read it.
    virtual void OnOtherNotificationReceived(const std::string& foreignMessage) = 0;
};

// Usage analytics: initialised once with the game's API key, then records named events.
class AnalyticsService {
public:
    virtual ~AnalyticsService() = default;

    virtual void Initialize(const std::string& apiKey, const AnalyticsOptions& options) = 0;
    virtual AnalyticsEventStatus LogEvent(const std::string& eventName) = 0;
    virtual AnalyticsEventStatus LogEvent(const std::string& eventName, const EventParameters& parameters) = 0;
    virtual int AgentVersion() const = 0;
    virtual std::string ReleaseVersion() const = 0;
    virtual void SetMessagingListener(std::shared_ptr<PushMessageListener> listener) = 0;
    // Called once a frame: a service that keeps events may send them now.
    virtual void Update(float /*unscaledDeltaTime*/) {}
};

} // namespace eng
