#include "game/services/MessagingListener.h"

#include "game/core/DebugHelper.h"

namespace game {

bool MessagingListener::OnNotificationReceived(const eng::PushMessage& message) {
    DebugHelper::Log("Messaging notification received: " + message.title);
    return false;
}

bool MessagingListener::OnNotificationClicked(const eng::PushMessage& message) {
    DebugHelper::Log("Messaging notification clicked: " + message.title);
    return false;
}

void MessagingListener::OnNotificationCancelled(const eng::PushMessage& message) {
    DebugHelper::Log("Messaging notification cancelled: " + message.title);
}

void MessagingListener::OnTokenRefresh(const std::string& /*token*/) { DebugHelper::Log("Messaging token refreshed"); }

void MessagingListener::OnOtherNotificationReceived(const std::string& /*foreignMessage*/) {
    DebugHelper::Log("Received a notification that was not sent through analytics");
}

} // namespace game
