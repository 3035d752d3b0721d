#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/data/Resources.h"
#include "engine/data/Template.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/storage/SaveFile.h"
#include "engine/ui/Canvas.h"
#include "game/core/EventManager.h"
#include "game/grid/InputController.h"
#include "game/level/LevelThemeDatabaseManager.h"
#include "tests/game/objects/GameAssets.h"
#include "tests/support/GameServicesFixture.h"

namespace menutest {

// Hears the level requests on the bus, as the level manager would.
class LoadProbe : public eng::Component {
    ENG_COMPONENT(LoadProbe)

public:
    struct Load {
        std::int32_t level;
        bool isFirstLevel;
        bool operator==(const Load&) const = default;
    };

    void Listen() {
        game::EventManager::instance().AddEventListener(game::EventDefineEnum::LoadGameByLevel, this,
                                                        &LoadProbe::OnLoad);
    }
    void OnLoad(std::int32_t level, bool isFirstLevel) {
        loads.push_back({level, isFirstLevel});
        if (then) then(level, isFirstLevel);
    }

    std::vector<Load> loads;
    std::function<void(std::int32_t, bool)> then;
};

// The game's templates with a small catalogue of the test's own: tourist levels holding
// 2, 1, 2, 3 and 1 coins, and two themes of three levels each.
class MenuTest : public testsupport::GameServicesTest {
protected:
    void SetUp() override {
        GameServicesTest::SetUp();
        auto platform = std::make_unique<eng::HeadlessPlatform>();
        headless = platform.get();
        engine = std::make_unique<eng::Engine>(std::move(platform));
        testsupport::UseGameAssets();
    }

    void TearDown() override {
        engine.reset();
        game::LevelThemeDatabaseManager::DestroyInstance();
        game::EventManager::DestroyInstance();
        game::InputController::CanMove = false;
        eng::Resources::SetRoot(TD_ASSET_DIR);
        GameServicesTest::TearDown();
    }

    // A saved game before the catalogue is read, as the level manager reads it: every key the
    // game writes.
    static void Saved(int currentLevel, const std::string& coinsInLevel, bool tourist = true,
                      const std::string& finishedLevels = R"({"FinishedLevels":[]})", int theme = 0) {
        eng::SaveFile::SaveInt("CurrentLevel", currentLevel);
        eng::SaveFile::SaveInt("CurrentTheme", theme);
        eng::SaveFile::SaveInt("MaxReachedLevel", currentLevel);
        eng::SaveFile::SaveInt("TotalCoins", 0);
        eng::SaveFile::SaveString("CoinsInLevel", coinsInLevel);
        eng::SaveFile::SaveBool("TouristUser", tourist);
        eng::SaveFile::SaveString("FinishedLevels", finishedLevels);
    }

    // The catalogue comes from a folder of its own; the templates stay the game's.
    void UseCatalogue() {
        const auto catalogueRoot = folder / "catalogue";
        std::filesystem::create_directories(catalogueRoot);
        const auto list = [](const std::string& name, std::initializer_list<int> coins) {
            nlohmann::json levels = nlohmann::json::array();
            int level = 0;
            for (int amount : coins) {
                ++level;
                levels.push_back({{"Level", level},
                                  {"LevelTemplate", "levels/" + name + std::to_string(level)},
                                  {"CoinAmount", amount}});
            }
            return nlohmann::json{{"_themeName", name}, {"_levelData", levels}};
        };
        const nlohmann::json catalogue = {{"_touristLevelDatabase", list("Tourist", {2, 1, 2, 3, 1})},
                                          {"_levelDatabase", {list("Meadow", {1, 2, 0}), list("Caves", {1, 1, 1})}}};
        storage_test::WriteBytes(catalogueRoot / "LevelThemeDatabase.json", catalogue.dump());
        eng::Resources::SetRoot(catalogueRoot);
        game::LevelThemeDatabaseManager::CreateInstance();
        eng::Resources::SetRoot(TD_ASSET_DIR);
    }

    void Frames(int n) { engine->RunFrames(n); }

    // A template of the game under a canvas of the reference size, as the scenes hold them.
    eng::GameObject* Ui(const std::string& templateName) {
        if (!_canvas) _canvas = eng::GameObject::Create("Canvas")->AddComponent<eng::Canvas>();
        return eng::Instantiate("ui/" + templateName, _canvas->transform());
    }

    LoadProbe* Probe() {
        auto* probe = eng::GameObject::Create("Probe")->AddComponent<LoadProbe>();
        probe->Listen();
        return probe;
    }

    eng::HeadlessPlatform* headless = nullptr;
    std::unique_ptr<eng::Engine> engine;

private:
    eng::Ref<eng::Canvas> _canvas;
};

} // namespace menutest
