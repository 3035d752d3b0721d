#pragma once

#include <string>

#include "engine/services/AnalyticsService.h"

namespace game {

// Push messages that reach the game through analytics are only noted in the log.
class MessagingListener : public eng::PushMessageListener {
public:
    bool OnNotificationReceived(const eng::PushMessage& message) override;
    bool OnNotificationClicked(const eng::PushMessage& message) override;
    void OnNotificationCancelled(const eng::PushMessage& message) override;
    // The token is private to the device; it stays out of the log.
    void OnTokenRefresh(const std::string& token) override;
    void OnOtherNotificationReceived(const std::string& foreignMessage) override;
};

} // namespace game
