#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace eng {

// Where the settings of a completed fetch came from. The numbers are the services' own.
enum class ConfigOrigin { Default = 0, Cached = 1, Remote = 2 };

// What a completed fetch tells its subscribers.
struct ConfigResponse {
    ConfigOrigin requestOrigin = ConfigOrigin::Default;
};

// Settings delivered from outside the build. The service decides when it delivers; the game
// only listens for completed fetches and then reads integers by key.
class RemoteConfigService {
public:
    using SubscriptionId = std::uint64_t;
    using CompletedHandler = std::function<void(const ConfigResponse&)>;

    RemoteConfigService() = default;
    virtual ~RemoteConfigService() = default;
    // Subscriptions belong to one service; a copy would tell them twice.
    RemoteConfigService(const RemoteConfigService&) = delete;
    RemoteConfigService& operator=(const RemoteConfigService&) = delete;

    virtual bool HasKey(const std::string& key) const = 0;
    // def when the key is absent or does not hold a 32-bit integer.
    virtual std::int32_t GetInt(const std::string& key, std::int32_t def = 0) const = 0;
    // Services that work over time are ticked by the frame loop with unscaled seconds.
    virtual void Update(float /*unscaledDeltaTime*/) {}

    // Never 0, so 0 can stand for "not subscribed".
    SubscriptionId SubscribeFetchCompleted(CompletedHandler handler);
    void UnsubscribeFetchCompleted(SubscriptionId id);
    int SubscriberCount() const { return static_cast<int>(_subscribers.size()); }

protected:
    // In subscription order. A handler may subscribe or unsubscribe anyone: one unsubscribed
    // meanwhile is not told, one subscribed meanwhile waits for the next delivery.
    void NotifyFetchCompleted(const ConfigResponse& response);

private:
    struct Subscriber {
        SubscriptionId id;
        CompletedHandler handler;
    };
    std::vector<Subscriber> _subscribers;
    SubscriptionId _nextId = 1;
};

} // namespace eng
