#include "engine/services/RemoteConfigService.h"

#include <algorithm>
#include <utility>

namespace eng {

RemoteConfigService::SubscriptionId RemoteConfigService::SubscribeFetchCompleted(CompletedHandler handler) {
    // Ids only count up, so an old id cannot remove a later subscriber.
    const SubscriptionId id = _nextId++;
    _subscribers.push_back({id, std::move(handler)});
    return id;
}

void RemoteConfigService::UnsubscribeFetchCompleted(SubscriptionId id) {
    std::erase_if(_subscribers, [id](const Subscriber& s) { return s.id == id; });
}

void RemoteConfigService::NotifyFetchCompleted(const ConfigResponse& response) {
    std::vector<SubscriptionId> ids;
    ids.reserve(_subscribers.size());
    for (const Subscriber& s : _subscribers) ids.push_back(s.id);
    for (const SubscriptionId id : ids) {
        const auto it =
            std::find_if(_subscribers.begin(), _subscribers.end(), [id](const Subscriber& s) { return s.id == id; });
        if (it == _subscribers.end() || !it->handler) continue;
        // A copy: the handler may unsubscribe itself and so destroy the original.
        const CompletedHandler handler = it->handler;
        handler(response);
    }
}

} // namespace eng
