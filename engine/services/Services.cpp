#include "engine/services/Services.h"

#include <optional>
#include <utility>

#include "engine/data/Resources.h"
#include "engine/services/FileRemoteConfig.h"
#include "engine/services/LocalAdsService.h"
#include "engine/services/SqliteAnalyticsStore.h"

namespace eng {

namespace {

struct State {
    std::optional<ServiceSettings> settings;
    std::shared_ptr<AdsService> ads;
    std::shared_ptr<RemoteConfigService> remoteConfig;
    std::shared_ptr<AnalyticsService> analytics;
};

State& S() {
    static State state;
    return state;
}

} // namespace

// The reference points into the shared state: Reset destroys the object behind it and the setters
// assign over it, so don't keep it across those calls.
const ServiceSettings& Services::Settings() {
    if (!S().settings) S().settings = ServiceSettings::FromFile(Resources::Root() / "project.json");
    return *S().settings;
}

void Services::SetSettings(ServiceSettings settings) { S().settings = std::move(settings); }

void Services::LoadSettings(const std::filesystem::path& projectFile) {
    S().settings = ServiceSettings::FromFile(projectFile);
}

std::shared_ptr<AdsService> Services::Ads() {
    if (!S().ads) S().ads = std::make_shared<LocalAdsService>(Settings().adPlacements);
    return S().ads;
}

AdsService* Services::AdsInUse() { return S().ads.get(); }

std::shared_ptr<RemoteConfigService> Services::RemoteConfig() {
    if (!S().remoteConfig) {
        const ServiceSettings& settings = Settings();
        std::filesystem::path file = settings.remoteConfigFile;
        // A relative "config/remote.json" becomes <asset root>/config/remote.json. An empty path
        // stays empty, as joining it would name the root folder itself.
        if (!file.empty() && file.is_relative()) file = Resources::Root() / file;
        auto service = std::make_shared<FileRemoteConfig>(std::move(file), settings.remoteConfigDefaults);
        service->FetchOnNextUpdate();
        S().remoteConfig = std::move(service);
    }
    return S().remoteConfig;
}

std::shared_ptr<AnalyticsService> Services::Analytics() {
    if (!S().analytics) S().analytics = std::make_shared<SqliteAnalyticsStore>();
    return S().analytics;
}

void Services::SetAds(std::shared_ptr<AdsService> service) { S().ads = std::move(service); }

void Services::SetRemoteConfig(std::shared_ptr<RemoteConfigService> service) { S().remoteConfig = std::move(service); }

void Services::SetAnalytics(std::shared_ptr<AnalyticsService> service) { S().analytics = std::move(service); }

void Services::Update(float unscaledDeltaTime) {
    // Copies: an update may set another service.
    if (const auto ads = S().ads) ads->Update(unscaledDeltaTime);
    if (const auto remoteConfig = S().remoteConfig) remoteConfig->Update(unscaledDeltaTime);
    if (const auto analytics = S().analytics) analytics->Update(unscaledDeltaTime);
}

void Services::Reset() { S() = State{}; }

} // namespace eng
