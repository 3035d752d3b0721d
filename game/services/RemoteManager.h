#pragma once

#include <algorithm>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/services/RemoteConfigService.h"
#include "game/core/TSingleton.h"
#include "game/core/WeakDelegateReference.h"

namespace game {

// Receives the ad thresholds from the remote configuration. It never asks for a fetch; it
// takes whatever each completed fetch delivers.
class RemoteManager : public TSingleton<RemoteManager> {
public:
    static inline const std::string PlayMaxDurationKey = "PlayedTimeThenShowAds";
    static inline const std::string DeathMaxCountKey = "DeathAmountThenShowAds";

    void Init() override;
    void Update(float) override {}
    void Dispose() override;

    // 0 until settings arrive.
    std::int32_t DeathMaxCount() const { return _deathMaxCount; }
    std::int32_t PlayMaxDuration() const { return _playMaxDuration; }
    bool IsCompleted() const { return _isCompleted; }

    // OnCompleteLoad: told each time settings arrive. Held weakly, like the event bus's handlers.
    template <class T, class C>
    requires std::derived_from<T, C> && std::derived_from<T, eng::Object>
    void AddOnCompleteLoad(T* target, void (C::*method)()) {
        WeakDelegateReference callback;
        callback.Set(target, method);
        OnCompleteLoad.push_back(std::move(callback));
    }
    // Removes the newest registration of that method on that object, if any.
    template <class T, class C>
    requires std::derived_from<T, C> && std::derived_from<T, eng::Object>
    void RemoveOnCompleteLoad(T* target, void (C::*method)()) {
        WeakDelegateReference callback;
        callback.Set(target, method);
        for (size_t i = OnCompleteLoad.size(); i-- > 0;) {
            const WeakDelegateReference& entry = OnCompleteLoad[i];
            if (entry.Method() == callback.Method() &&
                entry.TargetReference().Get() == callback.TargetReference().Get()) {
                OnCompleteLoad.erase(OnCompleteLoad.begin() + static_cast<std::ptrdiff_t>(i));
                return;
            }
        }
    }
    int OnCompleteLoadCount() const { return static_cast<int>(OnCompleteLoad.size()); }

private:
    void ApplyRemoteSettings(const eng::ConfigResponse& configResponse);

    std::int32_t _deathMaxCount = 0;
    std::int32_t _playMaxDuration = 0;
    bool _isCompleted = false;
    std::vector<WeakDelegateReference> OnCompleteLoad;
    // The service subscribed to, so Dispose leaves that one even if another was set meanwhile.
    std::shared_ptr<eng::RemoteConfigService> _service;
    eng::RemoteConfigService::SubscriptionId _subscription = 0;
};

} // namespace game
