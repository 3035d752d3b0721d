#pragma once

#include <filesystem>
#include <memory>

#include "engine/services/AdsService.h"
#include "engine/services/AnalyticsService.h"
#include "engine/services/RemoteConfigService.h"
#include "engine/services/ServiceSettings.h"

namespace eng {

// Where the game finds the platform services. Each is made on first use from the settings:
// LocalAdsService, FileRemoteConfig (fetching on the first Update) and SqliteAnalyticsStore.
// Tests and tools set their own. Code that registers with a service keeps the shared pointer
// it registered with, so it unregisters from that one even if another was set meanwhile.
class Services {
public:
    // Read from <asset root>/project.json at first use.
    static const ServiceSettings& Settings();
    static void SetSettings(ServiceSettings settings);
    static void LoadSettings(const std::filesystem::path& projectFile);

    static std::shared_ptr<AdsService> Ads();
    static std::shared_ptr<RemoteConfigService> RemoteConfig();
    static std::shared_ptr<AnalyticsService> Analytics();
    // The ads service in use, without making one: null before anyone asked for ads.
    static AdsService* AdsInUse();
    // Null goes back to the stand-in, made again at the next use.
    static void SetAds(std::shared_ptr<AdsService> service);
    static void SetRemoteConfig(std::shared_ptr<RemoteConfigService> service);
    static void SetAnalytics(std::shared_ptr<AnalyticsService> service);

    // The frame loop calls this once a frame with unscaled seconds: ads count down, fetches land,
    // events a locked database kept are stored.
    static void Update(float unscaledDeltaTime);
    // Forgets the services and the settings.
    static void Reset();
};

} // namespace eng
