/*
 * Takes the place of a real analytics backend in tests: nothing is sent, and what the code under
 * test passes in lands in public fields that the test reads afterwards. Initialize and both
 * LogEvent overloads append in call order, so a test can check the sequence as well as the
 * content.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/services/AnalyticsService.h"

namespace testsupport {

// An analytics service that keeps what it is told.
class RecordingAnalyticsService : public eng::AnalyticsService {
public:
    struct Event {
        std::string name;
        eng::EventParameters parameters;
        // Tells the two LogEvent overloads apart: a call with an empty parameter set gives true
        // here, a call with the name alone gives false.
        bool withParameters;
    };

    void Initialize(const std::string& apiKey, const eng::AnalyticsOptions& options) override {
        apiKeys.push_back(apiKey);
        lastOptions = options;
    }
    eng::AnalyticsEventStatus LogEvent(const std::string& eventName) override {
        events.push_back({eventName, {}, false});
        return status;
    }
    eng::AnalyticsEventStatus LogEvent(const std::string& eventName, const eng::EventParameters& parameters) override {
        events.push_back({eventName, parameters, true});
        return status;
    }
    int AgentVersion() const override { return 7; }
    std::string ReleaseVersion() const override { return "scripted 7.1"; }
    void SetMessagingListener(std::shared_ptr<eng::PushMessageListener> listener) override {
        messagingListener = std::move(listener);
    }

    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const Event& e : events) names.push_back(e.name);
        return names;
    }

    std::vector<std::string> apiKeys;
    eng::AnalyticsOptions lastOptions;
    std::vector<Event> events;
    // Both LogEvent overloads return this, so a test sets it before the call. The event is
    // recorded whatever the status says.
    eng::AnalyticsEventStatus status = eng::AnalyticsEventStatus::Recorded;
    std::shared_ptr<eng::PushMessageListener> messagingListener;
};

} // namespace testsupport
