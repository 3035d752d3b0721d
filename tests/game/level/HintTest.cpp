#include "game/level/HintManager.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/Resources.h"
#include "engine/data/Template.h"
#include "engine/data/TemplateAsset.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/render/Animator.h"
#include "game/core/EventManager.h"
#include "game/grid/InputController.h"
#include "game/grid/InputMgr.h"
#include "game/grid/PlayerMovement.h"
#include "game/level/HintDataGenerator.h"
#include "game/level/HintMapTool.h"
#include "game/level/HintPlayer.h"
#include "game/level/HintPoint.h"
#include "game/level/LevelThemeDatabaseManager.h"
#include "game/level/Room.h"
#include "tests/game/objects/GameAssets.h"
#include "tests/support/GameServicesFixture.h"

namespace {

using game::HintManager;
using game::HintPlayer;
using game::InputController;

constexpr float kFrame = 1.0f / 60.0f;
// Two frames: a tween started from a tween callback first moves in the next frame.
constexpr float kSlack = 2.5f * kFrame;

// An empty list still gives a data object, which is a different case from passing nullptr to
// Initialize.
std::shared_ptr<game::HintDataGenerator> Path(const std::vector<glm::vec3>& points) {
    auto data = std::make_shared<game::HintDataGenerator>();
    data->UpdateHintPosition(points);
    return data;
}

// Positions reached by a tween are compared by distance, since float steps need not land on the
// exact value.
bool Near(glm::vec3 a, glm::vec3 b) { return glm::length(a - b) < 1e-3f; }

class HintTest : public testsupport::GameServicesTest {
protected:
    void SetUp() override {
        GameServicesTest::SetUp();
        testsupport::UseGameAssets();
        engine = std::make_unique<eng::Engine>(std::make_unique<eng::HeadlessPlatform>());
        hintRoot = eng::GameObject::Create("HintRoot");
        manager = eng::GameObject::Create("HintManager")->AddComponent<HintManager>();
        // The references are filled in by hand because the manager is added to a bare object here,
        // not built from a template.
        manager->_hintRoot = hintRoot->transform();
        manager->_hintPoint = eng::Resources::Load<eng::TemplateAsset>("template:hint/HintPoint");
        manager->_playerTemplate = eng::Resources::Load<eng::TemplateAsset>("template:hint/HintPlayer");
        ASSERT_TRUE(manager->_hintPoint && manager->_playerTemplate);
        // As the level manager leaves it while a hint plays.
        InputController::CanMove = false;
    }
    void TearDown() override {
        // The engine goes before the singletons, so its objects are destroyed while those still
        // exist. CanMove outlives them all and is put back by hand.
        engine.reset();
        InputController::CanMove = false;
        game::LevelThemeDatabaseManager::DestroyInstance();
        game::EventManager::DestroyInstance();
        GameServicesTest::TearDown();
    }

    // Real seconds of frames until `done` holds; -1 when it does not within `limit`.
    float SecondsUntil(const std::function<bool()>& done, float limit = 5.0f) {
        // A frame runs before each check, so the shortest answer is one frame even if `done`
        // already holds. A condition first met in frame 30 gives 0.5. The -1 of a timeout falls
        // outside every range the tests expect, so it fails them without a check of its own.
        for (int frame = 1; frame <= static_cast<int>(limit * 60.0f); ++frame) {
            engine->RunFrames(1);
            if (done()) return static_cast<float>(frame) * kFrame;
        }
        return -1.0f;
    }
    // The level manager's end of a hint: input back, the hint objects gone.
    std::function<void()> LevelManagerDone() {
        // Dispose runs from inside the manager's own completion callback, so the code that ends a
        // hint must cope with its figure and markers being removed during that call.
        return [this] {
            ++completed;
            InputController::CanMove = true;
            manager->Dispose();
        };
    }
    // This and FigureAnimator need a live figure: call them after Initialize and before Clean,
    // Dispose or the end of the hint.
    glm::vec3 FigurePosition() const { return manager->player()->transform()->position(); }
    eng::Animator& FigureAnimator() const { return *manager->player()->_playerMovement->playerAnimator; }

    std::unique_ptr<eng::Engine> engine;
    eng::GameObject* hintRoot = nullptr;
    HintManager* manager = nullptr;
    // A count and not a flag, so that a hint ending twice shows up. Tests with several rounds set
    // it back to 0 themselves.
    int completed = 0;
};

// The delay before the walk and the pauses are real time; the walk itself is game time.
class HintWalkTest : public HintTest, public ::testing::WithParamInterface<float> {};

TEST_P(HintWalkTest, TwoPoints_WaitHalfASecond_WalkThreeUnits_ThenTheHintEnds) {
    const float timeScale = GetParam();
    manager->Initialize(Path({{0, 0, 0}, {3, 0, 0}}));
    manager->Move(LevelManagerDone());
    // Set after Move, so the first delay has already begun. It must still last 0.5 s at half
    // speed.
    eng::Time::SetTimeScale(timeScale);

    ASSERT_TRUE(manager->player());
    EXPECT_TRUE(manager->player()->gameObject()->activeSelf());
    for (const auto& marker : manager->pathObjects()) EXPECT_TRUE(marker->activeSelf());
    EXPECT_FALSE(game::InputMgr::HasOnMoveSubscribers()) << "the hint figure must not answer swipes";

    // The wait ends in the first frame that finds the figure off its starting point, so it
    // measures the delay alone.
    const float start = SecondsUntil([&] { return FigurePosition().x > 0.0f; });
    EXPECT_NEAR(start, 0.5f, kSlack);
    EXPECT_TRUE(FigureAnimator().GetBool("isMoving"));
    EXPECT_FLOAT_EQ(FigureAnimator().GetFloat("xMovement"), 1.0f);
    EXPECT_EQ(completed, 0);
    EXPECT_FALSE(InputController::CanMove);

    // Counted from the frame in which movement was seen. Three units take 0.5 s of game time, a
    // speed of 6 units per second, so at half speed the walk lasts 1 s of real time.
    const float walk = SecondsUntil([&] { return completed > 0; });
    EXPECT_NEAR(walk, 0.5f / timeScale, kSlack);
    EXPECT_EQ(completed, 1);
    EXPECT_TRUE(InputController::CanMove);
    // The callback has already called Dispose, but the removed children are counted only after a
    // further frame.
    engine->RunFrames(1);
    EXPECT_EQ(hintRoot->transform()->childCount(), 0) << "the figure and the markers are removed";
}

TEST_P(HintWalkTest, ThreePoints_PauseOnTheMiddlePoint_IdleAndFacingTheWayItCame) {
    const float timeScale = GetParam();
    manager->Initialize(Path({{0, 0, 0}, {0, 2, 0}, {3, 2, 0}}));
    manager->Move(LevelManagerDone());
    eng::Time::SetTimeScale(timeScale);

    const float arrive = SecondsUntil([&] { return Near(FigurePosition(), {0, 2, 0}); });
    EXPECT_NEAR(arrive, 0.5f + (2.0f / 6.0f) / timeScale, kSlack);

    engine->RunFrames(20); // a third of a second into the pause
    EXPECT_TRUE(Near(FigurePosition(), {0, 2, 0}));
    EXPECT_FALSE(FigureAnimator().GetBool("isMoving"));
    EXPECT_FLOAT_EQ(FigureAnimator().GetFloat("xMovement"), 0.0f);
    EXPECT_FLOAT_EQ(FigureAnimator().GetFloat("yMovement"), 1.0f) << "faces up, the way it came";

    const float pause = SecondsUntil([&] { return !Near(FigurePosition(), {0, 2, 0}); });
    EXPECT_NEAR(pause + 20 * kFrame, 0.5f, kSlack) << "real time, whatever the time scale";
    EXPECT_TRUE(FigureAnimator().GetBool("isMoving"));
    EXPECT_FLOAT_EQ(FigureAnimator().GetFloat("xMovement"), 1.0f);
    EXPECT_FLOAT_EQ(FigureAnimator().GetFloat("yMovement"), 0.0f);
    EXPECT_EQ(completed, 0);

    const float last = SecondsUntil([&] { return completed > 0; });
    EXPECT_NEAR(last, (3.0f / 6.0f) / timeScale, kSlack);
    EXPECT_TRUE(InputController::CanMove);
}

// GoogleTest accepts only letters, digits and underscores in these names, so a printed float such
// as 0.5 would not do. Both values are exact in binary, which makes the == reliable.
INSTANTIATE_TEST_SUITE_P(TimeScales, HintWalkTest, ::testing::Values(1.0f, 0.5f), [](const auto& testCase) {
    return testCase.param == 1.0f ? std::string("FullSpeed") : std::string("HalfSpeed");
});

TEST_F(HintTest, Initialize_BuildsAHiddenFigureAndOneHiddenMarkerPerPoint_ReplacingTheLastHint) {
    // Gives the first round an older hint to replace, with points that none of the later paths
    // use.
    manager->Initialize(Path({{9, 9, 0}, {8, 8, 0}, {7, 7, 0}}));
    const std::vector<std::vector<glm::vec3>> paths = {
        {{1, 1, 0}},
        {{1, 1, 0}, {2, 1, 0}},
        {{1, 1, 0}, {2, 1, 0}, {2, 3, 0}, {-1, 3, 0}, {-1, 0, 0}},
    };
    for (const auto& points : paths) {
        SCOPED_TRACE(std::to_string(points.size()) + " points");
        manager->Initialize(Path(points));
        // Removal of the previous hint is complete only after a frame. Without it the child count
        // could include old objects.
        engine->RunFrames(1);
        ASSERT_EQ(hintRoot->transform()->childCount(), static_cast<int>(points.size()) + 1)
            << "the figure and the markers, none left of the last hint";
        ASSERT_TRUE(manager->player());
        EXPECT_FALSE(manager->player()->gameObject()->activeSelf());
        // The figure waits on the first point while still hidden, so it does not jump there when
        // Move shows it.
        EXPECT_TRUE(Near(FigurePosition(), points[0]));
        ASSERT_EQ(manager->pathObjects().size(), points.size());
        for (size_t i = 0; i < points.size(); ++i) {
            eng::GameObject* marker = manager->pathObjects()[i].Get();
            ASSERT_TRUE(marker);
            EXPECT_EQ(marker->Name(), "hint point " + std::to_string(i));
            EXPECT_EQ(marker->GetComponent<game::HintPoint>()->id(), static_cast<int>(i));
            EXPECT_TRUE(Near(marker->transform()->position(), points[i]));
            EXPECT_FALSE(marker->activeSelf());
        }
        // Exact equality is right here: the points are stored as given, not computed.
        EXPECT_EQ(manager->path(), points);
    }

    // Missing or empty data prepares nothing and keeps what is there.
    manager->Initialize(nullptr);
    manager->Initialize(Path({}));
    engine->RunFrames(1);
    // The five markers and the figure of the last round. Both calls must return before anything is
    // cleared.
    EXPECT_EQ(hintRoot->transform()->childCount(), 6);
}

TEST_F(HintTest, CleanOrDispose_DuringTheWalk_RemoveEverythingAndTheHintNeverEnds) {
    struct Stop {
        const char* name;
        int afterFrames;
        std::function<void()> stop;
    };
    // 45 frames are 0.75 s: the delay is over and the figure is about 1.5 units into the first
    // leg. 10 frames are 0.167 s, still inside the delay, where only the pending start has to be
    // cancelled.
    const Stop stops[] = {
        {"Clean while walking", 45, [this] { manager->Clean(); }},
        {"Dispose while walking", 45, [this] { manager->Dispose(); }},
        {"Dispose before the walk starts", 10, [this] { manager->Dispose(); }},
    };
    for (const auto& [name, afterFrames, stop] : stops) {
        SCOPED_TRACE(name);
        completed = 0;
        manager->Initialize(Path({{0, 0, 0}, {3, 0, 0}, {3, 3, 0}}));
        manager->Move(LevelManagerDone());
        engine->RunFrames(afterFrames);
        stop();
        engine->RunFrames(1);
        EXPECT_EQ(hintRoot->transform()->childCount(), 0);
        EXPECT_FALSE(manager->player());
        EXPECT_TRUE(manager->pathObjects().empty());
        EXPECT_TRUE(manager->path().empty());
        // Three seconds, longer than the whole hint would take: 0.5 s delay, 0.5 s walk, 0.5 s
        // pause and 0.5 s walk make 2 s. A timer or tween left running would have called the
        // callback by then.
        engine->RunFrames(180);
        EXPECT_EQ(completed, 0);
    }
}

TEST_F(HintTest, GetPath_LeavesOutTheFirstAndTheLastChildOfTheHintRoot) {
    const std::vector<glm::vec3> at = {{0, 0, 0}, {1, 2, 0}, {3, 4, 0}, {5, 6, 0}};
    for (int count = 0; count <= 4; ++count) {
        SCOPED_TRACE(std::to_string(count) + " children");
        // Empties the root at once. No frame runs between rounds, so a delayed removal would add
        // the last round's children to this one.
        manager->CleanByEditor();
        for (int i = 0; i < count; ++i)
            eng::GameObject::Create("p", hintRoot->transform())->transform()->SetPosition(at[i]);
        // Four children give the second and third positions, (1, 2, 0) and (3, 4, 0). The test on
        // count also keeps the range valid: with no children the end would lie before the start.
        const std::vector<glm::vec3> expected =
            count > 2 ? std::vector<glm::vec3>(at.begin() + 1, at.begin() + count - 1) : std::vector<glm::vec3>{};
        EXPECT_EQ(manager->GetPath(), expected);
    }
    manager->CleanByEditor();
    EXPECT_EQ(hintRoot->transform()->childCount(), 0) << "at once, without waiting for the frame's end";
}

TEST_F(HintTest, APathOfFewerThanTwoPoints_EndsTheHintAtOnce) {
    const std::vector<std::vector<glm::vec3>> paths = {{}, {{2, 2, 0}}};
    for (const auto& points : paths) {
        SCOPED_TRACE(std::to_string(points.size()) + " points");
        completed = 0;
        InputController::CanMove = false;
        manager->Initialize(Path(points));
        // Opened after Initialize, so only what Move and the later frames log is compared.
        eng::LogCapture capture;
        manager->Move(LevelManagerDone());
        // Checked before a frame runs: the callback is called inside Move, so a caller must be
        // ready for the hint to end before Move returns.
        EXPECT_EQ(completed, 1);
        EXPECT_TRUE(InputController::CanMove);
        EXPECT_EQ(testsupport::Problems(capture),
                  std::vector<std::string>{"hint path has fewer than two points: the hint ends at once"});
        // 1.5 s, long enough for a delayed start to show itself as a second end or a second
        // message.
        engine->RunFrames(90);
        EXPECT_EQ(completed, 1);
        EXPECT_EQ(hintRoot->transform()->childCount(), 0);
        EXPECT_EQ(testsupport::Problems(capture).size(), 1u);
    }
}

TEST_F(HintTest, MovePoint_PastTheEndOfThePath_LogsAndStaysPut) {
    manager->Initialize(Path({{0, 0, 0}, {1, 0, 0}}));
    // This callback does not dispose of the hint, so the figure is still there for the call below.
    manager->Move([] {});
    SecondsUntil([&] { return InputController::CanMove; });
    HintPlayer* figure = manager->player();
    ASSERT_TRUE(figure);
    eng::LogCapture capture;
    // A path of two points has the indices 0 and 1, so 2 is the first one past the end.
    figure->MovePoint(2);
    engine->RunFrames(30);
    EXPECT_EQ(testsupport::Problems(capture), std::vector<std::string>{"length is too short"});
    EXPECT_TRUE(Near(FigurePosition(), {1, 0, 0}));
}

TEST_F(HintTest, HintTemplates_InstantiateWithoutProblems_AndTheFigureAnimatesThroughItsPlayerMovement) {
    for (const char* name : {"hint/HintPlayer", "hint/HintPoint"}) {
        SCOPED_TRACE(name);
        eng::LogCapture capture;
        eng::GameObject* go = eng::Instantiate(name);
        // Two frames, so that problems logged once the object is running are caught as well as
        // those from building it.
        engine->RunFrames(2);
        ASSERT_TRUE(go);
        EXPECT_TRUE(testsupport::Problems(capture).empty()) << testsupport::Problems(capture).front();
    }
    eng::GameObject* figure = eng::Instantiate("hint/HintPlayer");
    auto* hint = figure->GetComponent<HintPlayer>();
    ASSERT_TRUE(hint && hint->_playerMovement);
    EXPECT_TRUE(hint->_playerMovement->playerAnimator);
    EXPECT_TRUE(eng::Instantiate("hint/HintPoint")->GetComponent<game::HintPoint>());
}

// --- the developer tool ---

class HintMapToolTest : public HintTest {
protected:
    void SetUp() override {
        HintTest::SetUp();
        // A catalogue of our own beside the game's maps, templates and sprites.
        assets = folder / "assets";
        std::filesystem::create_directories(assets / "hints");
        std::filesystem::create_directory_symlink(std::filesystem::path(TD_ASSET_DIR) / "templates",
                                                  assets / "templates");
        std::filesystem::create_directory_symlink(std::filesystem::path(TD_ASSET_DIR) / "levels", assets / "levels");
        std::filesystem::create_directory_symlink(std::filesystem::path(TD_ASSET_DIR) / "sprites", assets / "sprites");
        const nlohmann::json list = {
            {"_themeName", "Test"},
            {"_levelData",
             {{{"Level", 1}, {"LevelTemplate", "levels/test/corridor"}, {"HintData", "data:hints/corridor"}},
              {{"Level", 2}, {"LevelTemplate", "levels/test/corridor"}}}}};
        Write("LevelThemeDatabase.json", {{"_touristLevelDatabase", list}, {"_levelDatabase", {list}}});
        Write("hints/corridor.json", {{"_position", {{1, 1, 0}, {5, 1, 0}, {5, 3, 0}}}});
        Write("hints/fallback.json", {{"_position", {{2, 2, 0}, {6, 2, 0}}}});
        eng::Resources::SetRoot(assets);
        // The new root unloaded the templates.
        manager->_hintPoint = eng::Resources::Load<eng::TemplateAsset>("template:hint/HintPoint");
        manager->_playerTemplate = eng::Resources::Load<eng::TemplateAsset>("template:hint/HintPlayer");

        levelRoot = eng::GameObject::Create("LevelRoot");
        tool = eng::GameObject::Create("HintMapTool")->AddComponent<game::HintMapTool>();
        tool->_hintManager = manager;
        tool->_levelRoot = levelRoot->transform();
        tool->_hintData = "hints/fallback";
    }
    void Write(const std::string& name, const nlohmann::json& json) { std::ofstream(assets / name) << json.dump(); }

    std::filesystem::path assets;
    eng::GameObject* levelRoot = nullptr;
    game::HintMapTool* tool = nullptr;
};

TEST_F(HintMapToolTest, LoadGameByLevel_BuildsTheLevel_WithTheCataloguesHintOrTheToolsOwn) {
    struct Case {
        int level;
        std::vector<glm::vec3> hint;
    };
    const Case cases[] = {
        {1, {{1, 1, 0}, {5, 1, 0}, {5, 3, 0}}}, // the entry's own hint
        {2, {{2, 2, 0}, {6, 2, 0}}},            // no hint in the entry: the tool's
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        eng::LogCapture capture;
        tool->_levelIndex = c.level;
        tool->LoadGameByLevel();

        ASSERT_EQ(levelRoot->transform()->childCount(), 1) << "the last level is gone";
        eng::GameObject* level = levelRoot->transform()->GetChild(0)->gameObject();
        EXPECT_EQ(tool->_currentLevel.Get(), level);
        EXPECT_EQ(tool->data.Level, c.level);
        ASSERT_TRUE(level->GetComponent<game::Room>());
        EXPECT_EQ(level->GetComponent<game::Room>()->level(), c.level);
        EXPECT_TRUE(Near(level->transform()->localPosition(), {0, 0, 0}));
        EXPECT_EQ(manager->path(), c.hint);
        EXPECT_EQ(hintRoot->transform()->childCount(), static_cast<int>(c.hint.size()) + 1);
        EXPECT_TRUE(testsupport::Problems(capture).empty()) << testsupport::Problems(capture).front();
    }

    tool->Clean();
    EXPECT_EQ(levelRoot->transform()->childCount(), 0);
    EXPECT_EQ(hintRoot->transform()->childCount(), 0);
}

TEST_F(HintMapToolTest, CleanData_RemovesOneChildOfTheLevelRootPerFrame) {
    for (int i = 0; i < 3; ++i) eng::GameObject::Create("part", levelRoot->transform());
    // CleanData is a routine that the engine advances frame by frame, so nothing is promised
    // before the first RunFrames.
    tool->StartRoutine(tool->CleanData());
    std::vector<int> left;
    for (int frame = 0; frame < 5; ++frame) {
        engine->RunFrames(1);
        left.push_back(levelRoot->transform()->childCount());
    }
    // Three children take three frames. The two further frames show that an empty root is left
    // alone.
    EXPECT_EQ(left, (std::vector<int>{2, 1, 0, 0, 0}));
}

} // namespace
