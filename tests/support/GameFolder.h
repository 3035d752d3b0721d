#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/data/Resources.h"
#include "engine/services/RuntimePlatform.h"
#include "engine/services/Services.h"
#include "game/GameRegistration.h"
#include "game/level/GameDataManager.h"
#include "game/level/LevelThemeDatabaseManager.h"
#include "game/services/AdNetworkManager.h"
#include "game/services/AdvertiseManager.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/AnalyticsServiceManager.h"
#include "game/services/RemoteManager.h"
#include "tests/engine/storage/StorageTestFolder.h"

namespace testsupport {

// One level list of a test catalogue: maps of the game's assets, with their coins and hints.
struct TestList {
    std::vector<std::string> maps = {};
    std::vector<int> coins = {};         // per map; 0 when left out
    std::vector<std::string> hints = {}; // per map; "" for none
    std::string light = {};              // "" for none
    std::string music = {};              // a clip of the game's or tests/data/sounds, "" for none
    std::vector<int> pars = {};          // per map; 0 (not measured) when left out
};

inline nlohmann::json ListJson(const TestList& list) {
    nlohmann::json entries = nlohmann::json::array();
    for (size_t i = 0; i < list.maps.size(); ++i) {
        nlohmann::json entry = {{"Level", i + 1},
                                {"LevelTemplate", list.maps[i]},
                                {"CoinAmount", i < list.coins.size() ? list.coins[i] : 0}};
        if (i < list.hints.size() && !list.hints[i].empty()) entry["HintData"] = list.hints[i];
        if (i < list.pars.size()) entry["Par"] = list.pars[i];
        entries.push_back(std::move(entry));
    }
    nlohmann::json json = {{"_themeName", "Test"}, {"_levelData", entries}};
    if (!list.light.empty()) json["_globalLight"] = "template:lights/" + list.light;
    if (!list.music.empty()) json["_music"] = "clip:" + list.music;
    return json;
}

// The whole game in a fresh data folder, with the services the program ships with (local ads,
// file remote configuration, SQLite analytics) and no manager left over from another test. With
// a catalogue, the game's assets are seen through a folder of links that holds that catalogue
// instead of the shipped one.
class GameFolderTest : public storage_test::StorageTest {
protected:
    std::filesystem::path assets;

    void SetUp() override {
        StorageTest::SetUp();
        DestroyManagers();
        game::RegisterGameComponents();
        UseAssets(TD_ASSET_DIR);
    }

    void TearDown() override {
        DestroyManagers();
        eng::Services::Reset();
        eng::Resources::SetRoot(TD_ASSET_DIR);
        std::error_code ec;
        if (assets != std::filesystem::path(TD_ASSET_DIR)) std::filesystem::remove_all(assets, ec);
        StorageTest::TearDown();
    }

    void UseCatalogue(const TestList& tourist, const std::vector<TestList>& themes) {
        nlohmann::json themeJson = nlohmann::json::array();
        for (const TestList& t : themes) themeJson.push_back(ListJson(t));
        const std::filesystem::path root = folder / "assets";
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root);
        game::LevelThemeDatabaseManager::DestroyInstance();
        for (const auto& entry : std::filesystem::directory_iterator(TD_ASSET_DIR))
            if (entry.path().filename() != "LevelThemeDatabase.json" && entry.path().filename() != "sounds")
                std::filesystem::create_symlink(entry.path(), root / entry.path().filename());
        // The game's sounds and the test clips side by side, so a test list may play either.
        std::filesystem::create_directories(root / "sounds");
        for (const std::filesystem::path& sounds :
             {std::filesystem::path(TD_ASSET_DIR) / "sounds", std::filesystem::path(TD_TEST_DATA_DIR) / "sounds"})
            if (std::filesystem::is_directory(sounds))
                for (const auto& entry : std::filesystem::directory_iterator(sounds))
                    if (!std::filesystem::exists(root / "sounds" / entry.path().filename()))
                        std::filesystem::create_symlink(entry.path(), root / "sounds" / entry.path().filename());
        std::ofstream(root / "LevelThemeDatabase.json")
            << nlohmann::json{{"_touristLevelDatabase", ListJson(tourist)}, {"_levelDatabase", themeJson}}.dump(2);
        UseAssets(root);
    }

    // Rooms of fixed design for tests of the game's flow, so they outlive changes to the shipped
    // levels. Tourist list: down_right "D,R"; coin_pocket "R,D,L" (its coin on the way); lava_pits
    // "R,D,L,D,L" with a hint, where "D" from the start is lava. Themes 0 to 3: two_coins
    // "D,R,U,D"; lava_corner "R,D"; down_right; coin_pocket.
    void UseFlowCatalogue() {
        UseCatalogue({{"levels/test/down_right", "levels/test/coin_pocket", "levels/test/lava_pits"},
                      {0, 1, 0},
                      {"", "", "data:levels/test/lava_pits_hint"},
                      "Tourist"},
                     {{{"levels/test/two_coins"}, {2}, {}, "Meadow"},
                      {{"levels/test/lava_corner"}, {2}, {}, "Caves"},
                      {{"levels/test/down_right"}, {}, {}, "Forge"},
                      {{"levels/test/coin_pocket"}, {1}, {}, "Summit"}});
    }

    // Progress as a returning player's save file holds it.
    void WriteProgress(int level, int theme, bool tourist, int maxReached) {
        std::ofstream(folder / "SaveFile.json") << nlohmann::json{
            {"CurrentLevel", level},
            {"CurrentTheme", theme},
            {"MaxReachedLevel", maxReached},
            {"TotalCoins", 0},
            {"CoinsInLevel", R"({"CoinsInLevels":[]})"},
            {"TouristUser", tourist}}.dump();
        eng::SaveFile::Reload();
    }

    // As a fresh installation: no progress, no preferences.
    void ForgetProgress() {
        std::error_code ec;
        for (const char* file : {"SaveFile.json", "SaveFile.json.bak", "prefs.json", "prefs.json.bak"})
            std::filesystem::remove(folder / file, ec);
        eng::SaveFile::Reload();
        eng::PlayerPrefs::Reload();
    }

    static void DestroyManagers() {
        game::AdvertiseManager::DestroyInstance();
        game::AdNetworkManager::DestroyInstance();
        game::RemoteManager::DestroyInstance();
        game::GameDataManager::DestroyInstance();
        game::LevelThemeDatabaseManager::DestroyInstance();
        game::AnalyticsManager::DestroyInstance();
        game::AnalyticsServiceManager::DestroyInstance();
    }

private:
    void UseAssets(const std::filesystem::path& root) {
        assets = root;
        eng::Resources::SetRoot(root);
        eng::Resources::UnloadAll();
        eng::Services::Reset();
    }
};

} // namespace testsupport
