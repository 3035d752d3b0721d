#include "game/services/AdNetworkManager.h"

#include <utility>

#include "engine/services/RuntimePlatform.h"
#include "engine/services/Services.h"
#include "game/core/DebugHelper.h"

namespace game {

AdNetworkManager::AdNetworkManager() : _gameId(eng::Services::Settings().adsGameId) {}

void AdNetworkManager::Init() {
    _service = eng::Services::Ads();
    _service->SetListener(this);
    if (eng::RuntimePlatform::IsIPhone()) _gameId = eng::Services::Settings().adsIPhoneGameId;
    _service->Initialize(_gameId, _testMode);
}

void AdNetworkManager::Dispose() {
    if (_service) _service->ClearListener(this);
    _service.reset();
}

void AdNetworkManager::ShowRewardedAd(const std::string& myPlacementId) { Service().Show(myPlacementId); }

void AdNetworkManager::ShowRewardedAd(const std::string& myPlacementId, ResultCallBack showResultCallBack) {
    // Stored before the show: a service that finishes at once must reach this callback.
    OnAdsFinish = std::move(showResultCallBack);
    Service().Show(myPlacementId);
}

eng::AdsService& AdNetworkManager::Service() {
    // The service this manager listens to; the current one only after disposal.
    return _service ? *_service : *eng::Services::Ads();
}

void AdNetworkManager::OnAdsReady(const std::string& /*placementId*/) { DebugHelper::Error("OnAdsReady"); }

void AdNetworkManager::OnAdsDidFinish(const std::string& placementId, eng::ShowResult showResult) {
    if (placementId == RewardedPlacementId && OnAdsFinish) {
        // A copy: the callback may ask for the next video and so replace itself.
        const ResultCallBack callback = OnAdsFinish;
        callback(showResult);
    }
    if (showResult == eng::ShowResult::Failed) DebugHelper::Log("The ad did not finish due to an error.");
}

} // namespace game
