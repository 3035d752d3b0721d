#include "game/services/RemoteManager.h"

#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/services/Services.h"

namespace game {

void RemoteManager::Init() {
    _service = eng::Services::RemoteConfig();
    // Weak: a completion after this manager has gone must not reach it.
    const eng::Ref<RemoteManager> self(this);
    _subscription = _service->SubscribeFetchCompleted([self](const eng::ConfigResponse& response) {
        if (RemoteManager* manager = self.Get()) manager->ApplyRemoteSettings(response);
    });
}

void RemoteManager::Dispose() {
    // Null before Init and after an earlier Dispose, in which case there is nothing to
    // unsubscribe.
    if (_service) _service->UnsubscribeFetchCompleted(_subscription);
    _service.reset();
    _subscription = 0;
}

void RemoteManager::ApplyRemoteSettings(const eng::ConfigResponse& configResponse) {
    switch (configResponse.requestOrigin) {
    case eng::ConfigOrigin::Remote: ENG_LOG_INFO("New settings loaded this session; update values accordingly."); break;
    case eng::ConfigOrigin::Cached:
        ENG_LOG_INFO("No settings loaded this session; using cached values from a previous session.");
        break;
    case eng::ConfigOrigin::Default: ENG_LOG_INFO("No settings loaded this session; using default values."); break;
    }
    // Whatever the origin; an absent key gives 0.
    _deathMaxCount = _service->GetInt(DeathMaxCountKey, 0);
    _playMaxDuration = _service->GetInt(PlayMaxDurationKey, 0);
    // A copy: a callback may add or remove callbacks.
    const std::vector<WeakDelegateReference> callbacks = OnCompleteLoad;
    for (const WeakDelegateReference& callback : callbacks) callback.Invoke();
    std::erase_if(OnCompleteLoad, [](const WeakDelegateReference& entry) { return entry.IsTargetGone(); });
    _isCompleted = true;
}

} // namespace game
