/*
 * Counts deaths and play time against two limits and shows a video when either is reached. The
 * limits start at built-in defaults and are replaced when the remote configuration completes. Init
 * creates the ad network manager that the show calls go through, and Dispose destroys it.
 */
#include "game/services/AdvertiseManager.h"

#include <utility>

#include "game/services/AdNetworkManager.h"
#include "game/services/RemoteManager.h"

namespace game {

void AdvertiseManager::Init() {
    RemoteManager& remote = RemoteManager::instance();
    // The data may have arrived already, in which case it is taken at once instead of through a
    // subscription.
    if (remote.IsCompleted())
        OnCompleteLoadData();
    else
        remote.AddOnCompleteLoad(this, &AdvertiseManager::OnCompleteLoadData);
    AdNetworkManager::CreateInstance();
}

void AdvertiseManager::Dispose() {
    // Leaving must not create the remote manager just to leave it.
    if (RemoteManager::HasInstance())
        RemoteManager::instance().RemoveOnCompleteLoad(this, &AdvertiseManager::OnCompleteLoadData);
    AdNetworkManager::DestroyInstance();
}

void AdvertiseManager::OnCompleteLoadData() {
    const RemoteManager& remote = RemoteManager::instance();
    _deathMaxCount = remote.DeathMaxCount();
    _playMaxDuration = remote.PlayMaxDuration();
}

void AdvertiseManager::WhenDeath() {
    _currentDeath += 1;
    // With the default limit of 3 the third death shows the video. The comparison also holds if a
    // late configuration lowers the limit below the current count.
    if (_currentDeath >= _deathMaxCount) {
        _currentDeath = 0;
        ShowAds();
    }
}

void AdvertiseManager::WhenTimeOut() {
    if (_currentPlayTime >= static_cast<float>(_playMaxDuration)) ShowAds();
}

void AdvertiseManager::ShowHint(std::function<void(eng::ShowResult)> resultCallBack) {
    AdNetworkManager::instance().ShowRewardedAd(AdNetworkManager::RewardedPlacementId, std::move(resultCallBack));
}

void AdvertiseManager::ShowAds() {
    // Both counters restart whichever one led here, so a video after deaths also postpones the
    // timed one.
    _currentDeath = 0;
    _currentPlayTime = 0.0f;
    AdNetworkManager::instance().ShowRewardedAd(AdNetworkManager::VideoPlacementId);
}

} // namespace game
