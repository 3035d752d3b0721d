#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/services/AdsService.h"
#include "game/core/TSingleton.h"

namespace game {

// The game's adapter to the ads service, and its listener.
class AdNetworkManager : public TSingleton<AdNetworkManager>, public eng::AdsListener {
public:
    static inline const std::string RewardedPlacementId = "rewardedVideo";
    static inline const std::string VideoPlacementId = "video";

    using ResultCallBack = std::function<void(eng::ShowResult)>;

    // Takes the game identifier from the build settings.
    AdNetworkManager();

    void Init() override;
    void Update(float) override {}
    void Dispose() override;

    // Leaves the stored result callback as it is.
    void ShowRewardedAd(const std::string& myPlacementId);
    // The callback replaces the stored one and hears the next rewarded result.
    void ShowRewardedAd(const std::string& myPlacementId, ResultCallBack showResultCallBack);

    void OnAdsReady(const std::string& placementId) override;
    void OnAdsDidError(const std::string&) override {}
    void OnAdsDidStart(const std::string&) override {}
    void OnAdsDidFinish(const std::string& placementId, eng::ShowResult showResult) override;

    const std::string& gameId() const { return _gameId; }
    bool testMode() const { return _testMode; }

private:
    eng::AdsService& Service();

    ResultCallBack OnAdsFinish;
    bool _testMode = false;
    std::string _gameId;
    // The service listened to, so Dispose leaves that one even if another was set meanwhile.
    std::shared_ptr<eng::AdsService> _service;
};

} // namespace game
