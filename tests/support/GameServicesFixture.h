/*
 * Gives service tests a fixture in which ads, remote configuration and analytics are scripted or
 * recording doubles. SetUp removes old managers and then installs settings and doubles in
 * Services, so managers created later in the test work with them. Managers and Services are shared
 * by the whole process, which is why both ends of a test clean up.
 */
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/services/RuntimePlatform.h"
#include "engine/services/Services.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/SaveFile.h"
#include "game/level/GameDataManager.h"
#include "game/services/AdNetworkManager.h"
#include "game/services/AdvertiseManager.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/AnalyticsServiceManager.h"
#include "game/services/RemoteManager.h"
#include "tests/engine/storage/StorageTestFolder.h"
#include "tests/support/RecordingAnalyticsService.h"
#include "tests/support/ScriptedAdsService.h"
#include "tests/support/ScriptedRemoteConfig.h"

namespace testsupport {

// A data folder of its own, scripted services with known identifiers, and no managers left
// over from another test.
class GameServicesTest : public storage_test::StorageTest {
protected:
    // The two game ids differ, so a test can tell which of them was passed on.
    static constexpr const char* kGameId = "1111111";
    static constexpr const char* kIPhoneGameId = "2222222";
    static constexpr const char* kApiKey = "TESTKEY0123456789ABC";

    // The fixture keeps its own reference to each double, so a test can script and inspect it
    // directly while Services uses the same object.
    std::shared_ptr<ScriptedAdsService> ads = std::make_shared<ScriptedAdsService>();
    std::shared_ptr<ScriptedRemoteConfig> remote = std::make_shared<ScriptedRemoteConfig>();
    std::shared_ptr<RecordingAnalyticsService> analytics = std::make_shared<RecordingAnalyticsService>();

    void SetUp() override {
        StorageTest::SetUp();
        DestroyManagers();
        eng::ServiceSettings settings;
        settings.adsGameId = kGameId;
        settings.adsIPhoneGameId = kIPhoneGameId;
        settings.analyticsApiKey = kApiKey;
        eng::Services::SetSettings(settings);
        eng::Services::SetAds(ads);
        eng::Services::SetRemoteConfig(remote);
        eng::Services::SetAnalytics(analytics);
    }

    void TearDown() override {
        // The managers go while the doubles are still installed, before Services is reset.
        DestroyManagers();
        eng::Services::Reset();
        // Clears a platform chosen by a test, which would otherwise carry over into the next one.
        eng::RuntimePlatform::SetOverride(std::nullopt);
        StorageTest::TearDown();
    }

    // As when the program ends and starts again: the managers go, the stores are read afresh.
    void NewProcess() {
        // Services is left alone, so the doubles keep their script and records across the restart.
        DestroyManagers();
        eng::PlayerPrefs::Reload();
        eng::SaveFile::Reload();
    }

    // A manager missing from this list would carry its state into the next test or past
    // NewProcess.
    static void DestroyManagers() {
        game::AdvertiseManager::DestroyInstance();
        game::AdNetworkManager::DestroyInstance();
        game::RemoteManager::DestroyInstance();
        game::GameDataManager::DestroyInstance();
        game::AnalyticsManager::DestroyInstance();
        game::AnalyticsServiceManager::DestroyInstance();
    }
};

} // namespace testsupport
