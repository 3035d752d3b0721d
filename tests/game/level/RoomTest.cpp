#include "game/level/Room.h"

#include <cmath>
#include <cstdint>
#include <deque>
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
#include "engine/core/Transform.h"
#include "engine/data/Blueprint.h"
#include "engine/data/Resources.h"
#include "engine/data/Template.h"
#include "engine/data/TemplateAsset.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/tilemap/TiledImporter.h"
#include "engine/tilemap/TilemapRegistration.h"
#include "game/GameRegistration.h"
#include "game/core/EventManager.h"
#include "game/grid/GridManager.h"
#include "game/grid/InputController.h"
#include "game/grid/InputMgr.h"
#include "game/grid/ObjectManager.h"
#include "game/grid/PlayerMovement.h"
#include "game/level/GameDataManager.h"
#include "game/level/MainCameraManager.h"
#include "game/level/PlayerSpawn.h"
#include "game/level/RoomMap.h"
#include "game/objects/EffectManager.h"
#include "game/objects/EntranceDoor.h"
#include "game/services/AdvertiseManager.h"
#include "game/services/RemoteManager.h"
#include "tests/support/GameServicesFixture.h"
#include "tests/support/LevelSketch.h"

namespace {

using game::EventDefineEnum;
using game::EventManager;
using game::Room;
using nlohmann::json;

// Stands where the level manager and the HUD stand on the bus: registered before any room, so
// a room that listens hears each request first. Each load notes what the room had done by then.
class BusProbe : public eng::Component {
    ENG_COMPONENT(BusProbe)

public:
    // One request together with what the services had recorded when it arrived. A test can so
    // prove that a report or an ad came before the request, not merely within the same frame.
    struct Load {
        std::int32_t level;
        bool isFirst;
        std::vector<std::string> analyticsSoFar;
        size_t adShowsSoFar;
    };

    void Listen() {
        EventManager::instance().AddEventListener(EventDefineEnum::LoadGameByLevel, this, &BusProbe::OnLoad);
        EventManager::instance().AddEventListener(EventDefineEnum::ShowHintButton, this, &BusProbe::OnHint);
    }
    void OnLoad(std::int32_t level, bool isFirst) {
        timeline.push_back("load " + std::to_string(level) + (isFirst ? " anew" : " again"));
        loads.push_back(
            {level, isFirst, analytics ? analytics->Names() : std::vector<std::string>{}, ads ? ads->shows.size() : 0});
        if (build) build(level, isFirst);
    }
    void OnHint(bool show) { timeline.push_back(show ? "hint shown" : "hint hidden"); }

    std::vector<std::string> timeline;
    std::vector<Load> loads;
    // Both services are borrowed from the fixture, which keeps ownership.
    testsupport::RecordingAnalyticsService* analytics = nullptr;
    testsupport::ScriptedAdsService* ads = nullptr;
    // The level manager's part: build the requested room.
    std::function<void(std::int32_t, bool)> build;
};

class RoomTest : public testsupport::GameServicesTest {
protected:
    // Component types are registered and the asset root is set before the player template is
    // loaded, and the engine exists before the first game object is created.
    void SetUp() override {
        GameServicesTest::SetUp();
        game::RegisterGameComponents();
        eng::RegisterTilemapComponents();
        eng::Resources::SetRoot(TD_ASSET_DIR);
        auto platform = std::make_unique<eng::HeadlessPlatform>();
        // The plain pointer must be taken before the move, which leaves the local empty. It is
        // used to press keys and is good for as long as the engine lives.
        headless = platform.get();
        engine = std::make_unique<eng::Engine>(std::move(platform));
        eng::GameObject* input = eng::GameObject::Create("Input");
        input->AddComponent<game::InputController>();
        input->AddComponent<game::InputMgr>();
        // As the game scene has them when a room is built.
        game::RemoteManager::CreateInstance();
        game::AdvertiseManager::CreateInstance();
        game::GameDataManager::CreateInstance();
        playerTemplate = eng::Resources::Load<eng::TemplateAsset>("template:player/Player");
        ASSERT_TRUE(playerTemplate);
        probe = eng::GameObject::Create("Probe")->AddComponent<BusProbe>();
        probe->analytics = analytics.get();
        probe->ads = ads.get();
        probe->Listen();
    }
    // The engine goes first, so that components being destroyed still find the event bus and the
    // services. The base fixture is torn down last.
    void TearDown() override {
        engine.reset();
        EventManager::DestroyInstance();
        GameServicesTest::TearDown();
    }

    // A one-floor corridor walled at both ends: the entrance door at cell 1 walks the figure to
    // cell 3. Settings are the room's fields as a template writes them.
    Room* MakeRoom(const std::string& name = "Level_05", json settings = json::object(), bool withDoor = true) {
        // The sketch is kept in the fixture rather than on the stack, so a test can still ask it
        // for cell centres after this returns; the newest one is at the back.
        testsupport::LevelSketch& sketch = sketches.emplace_back();
        sketch.Floor({withDoor ? "#D.....#" : "#......#"});
        sketch.Letter('D', [this](eng::GameObject& go) -> game::InteractableObject* {
            auto* door = go.AddComponent<game::EntranceDoor>();
            door->oPlayer = playerTemplate;
            door->doorOpen = eng::GameObject::Create("Open", go.transform());
            door->doorClose = eng::GameObject::Create("Close", go.transform());
            eng::GameObject* to = eng::GameObject::Create("WalkTo", go.transform());
            // Cells are one unit wide, so two units to the right of the door in cell 1 is the
            // centre of cell 3.
            to->transform()->SetLocalPosition({2.0f, 0.0f, 0.0f});
            door->walkToPoint = to->transform();
            return door;
        });
        sketch.Build();

        // Going through a template document lets settings use the names and parsing a template
        // file would, for example introDistance set to 10. Fields left out keep the room's
        // defaults.
        const json doc = {{"name", name}, {"components", json::array({{{"type", "Room"}, {"fields", settings}}})}};
        std::string error;
        auto blueprint = eng::Blueprint::ParseTemplate(doc, "test room", error);
        EXPECT_TRUE(blueprint) << error;
        eng::GameObject* root = eng::Instantiate(*blueprint);
        // With the sketch under the room's root, the floor, the door and the managers travel with
        // the room when it slides and disappear with it.
        sketch.root().transform()->SetParent(root->transform(), false);
        Room* room = root->GetComponent<Room>();
        // The figure is later given these same two managers, so they are set before Initiliaze.
        // The entrance is left unset on purpose: Initiliaze has to find the door itself.
        room->objectManager = &sketch.objects();
        room->gridManager = &sketch.grid();
        return room;
    }

    void Seconds(float s) { engine->RunFrames(static_cast<int>(std::lround(s * 60.0f))); }
    void Raise(std::int32_t level, bool isFirst) {
        EventManager::instance().TriggerEvent(EventDefineEnum::LoadGameByLevel, level, isFirst);
    }
    game::PlayerMovement* Figure(const Room* room) const {
        return room && room->player() ? room->player()->GetComponent<game::PlayerMovement>() : nullptr;
    }
    static float Y(const eng::Ref<Room>& room) { return room->transform()->position().y; }
    int RoomListeners() const {
        // The probe's own registration is one of them.
        return EventManager::instance().ListenerCount(EventDefineEnum::LoadGameByLevel) - 1;
    }
    size_t Reports(const std::string& name) const {
        size_t n = 0;
        for (const auto& e : analytics->events) n += e.name == name;
        return n;
    }
    const testsupport::RecordingAnalyticsService::Event* Last(const std::string& name) const {
        for (auto it = analytics->events.rbegin(); it != analytics->events.rend(); ++it)
            if (it->name == name) return &*it;
        return nullptr;
    }
    void PassTheThreshold() { game::AdvertiseManager::instance().Update(200.0f); }

    eng::HeadlessPlatform* headless = nullptr;
    std::unique_ptr<eng::Engine> engine;
    eng::Ref<eng::TemplateAsset> playerTemplate;
    // Owned by its game object and therefore gone once the engine is reset.
    BusProbe* probe = nullptr;
    // A deque leaves references to earlier sketches valid when another is added, which matters
    // when a second room is built while the first still stands.
    std::deque<testsupport::LevelSketch> sketches;
};

// Walks through the default entrance: 18 units above the origin at 0 s, in place at 2 s, the
// figure at 3 s, and free to move at 4 s after a walk of one second.
TEST_F(RoomTest, EnteredAnew_SlidesInForTwoSeconds_ThenSpawnsAfterOneMore) {
    eng::Ref<Room> room = MakeRoom();
    PassTheThreshold();
    room->Initiliaze(true, 5, false);
    EXPECT_EQ(room->level(), 5);
    // The start position is set within Initiliaze, before any frame has run.
    EXPECT_EQ(room->transform()->position(), glm::vec3(0.0f, 18.0f, 0.0f));

    Seconds(1.0f);
    // Halfway through, 9 of the 18 units remain. The slide covers 18 / 120 = 0.15 units a frame,
    // so the tolerance allows for about two frames.
    EXPECT_NEAR(Y(room), 9.0f, 0.31f) << "linear slide";
    Seconds(1.0f);
    EXPECT_EQ(room->transform()->position(), glm::vec3(0.0f));
    // This makes 2.9 s in all, just short of the spawn; the next step reaches 3.05 s.
    Seconds(0.9f);
    EXPECT_EQ(room->player(), nullptr);
    EXPECT_EQ(RoomListeners(), 0) << "deaf while it waits";

    Seconds(0.15f);
    game::PlayerMovement* figure = Figure(room.Get());
    ASSERT_NE(figure, nullptr);
    EXPECT_EQ(RoomListeners(), 1);
    EXPECT_EQ(figure->GridManager.Get(), room->gridManager.Get());
    EXPECT_EQ(figure->ObjectManager.Get(), room->objectManager.Get());
    EXPECT_FALSE(figure->CanMove) << "walking in";
    EXPECT_TRUE(room->entrance->doorOpen->activeSelf());
    EXPECT_EQ(ads->shows, std::vector<std::string>{}) << "no ad check when a level is entered anew";
    EXPECT_EQ(probe->timeline, std::vector<std::string>{});

    // 4.1 s in all, a little past the end of the walk that began at 3 s.
    Seconds(1.05f);
    EXPECT_TRUE(figure->CanMove);
    EXPECT_FALSE(room->entrance->doorOpen->activeSelf()) << "the door closes after the walk-in";
    EXPECT_NEAR(figure->transform()->position().x, sketches.back().Center(3, 0).x, 1e-4f);
}

TEST_F(RoomTest, EntranceRoads_DelayHintAndAdCheck) {
    struct Case {
        bool isFirstLevel;
        bool canShowHint;
        float spawnAt;
        bool hintShown; // and the figure may move at once
        bool adCheck;
    };
    const Case cases[] = {
        {true, false, 3.0f, false, false},
        {true, true, 3.0f, false, false},
        {false, false, 1.0f, false, true},
        {false, true, 1.0f, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "anew " << c.isFirstLevel << ", hint " << c.canShowHint);
        probe->timeline.clear();
        ads->shows.clear();
        ads->results.assign(1, eng::ShowResult::Finished);
        PassTheThreshold();
        eng::Ref<Room> room = MakeRoom();
        room->Initiliaze(c.isFirstLevel, 5, c.canShowHint);
        if (!c.isFirstLevel) {
            EXPECT_EQ(room->transform()->position(), glm::vec3(0.0f)) << "no slide";
        }

        Seconds(c.spawnAt - 0.1f);
        EXPECT_EQ(room->player(), nullptr);
        Seconds(0.15f);
        game::PlayerMovement* figure = Figure(room.Get());
        ASSERT_NE(figure, nullptr);
        EXPECT_EQ(figure->CanMove, c.hintShown);
        EXPECT_EQ(probe->timeline, c.hintShown ? std::vector<std::string>{"hint shown"} : std::vector<std::string>{});
        EXPECT_EQ(ads->shows.size(), c.adCheck ? 1u : 0u);

        room->EndTheRoom();
        Seconds(0.05f);
        EXPECT_FALSE(room);
    }
}

TEST_F(RoomTest, EndLevel_SlidesOutReportsThenAsksForTheNextLevel) {
    ads->results.assign(1, eng::ShowResult::Finished);
    game::GameDataManager::instance().PassLevel(5);
    game::GameDataManager::instance().FinishLevel(3, 5, 2); // an earlier attempt's record
    eng::Ref<Room> room = MakeRoom("Level_05");
    room->SetLevelList(3);
    room->Initiliaze(true, 5, false);
    Seconds(4.1f); // spawned and walked in
    eng::Ref<game::PlayerMovement> figure = Figure(room.Get());
    ASSERT_TRUE(figure);
    headless->PressKey(eng::KeyCode::RightArrow);
    Seconds(1.0f);
    ASSERT_EQ(figure->amountOfSwipes(), 1);
    PassTheThreshold();
    analytics->events.clear();

    eng::Ref<game::EffectManager> effects = game::EffectManager::Instance();
    eng::Ref<eng::GameObject> effect = eng::GameObject::Create("Puff", effects->transform());

    room->EndLevel();
    engine->RunFrames(1);
    EXPECT_FALSE(effects) << "running effects cleared";
    EXPECT_FALSE(effect);
    const auto* levelData = Last(" LevelData");
    ASSERT_NE(levelData, nullptr) << "reported as the slide-out starts";
    EXPECT_EQ(levelData->parameters.at("Coins"), "2");
    EXPECT_EQ(levelData->parameters.at("DeathInLevel"), "0");
    EXPECT_EQ(levelData->parameters.at("Swipes"), "1");

    Seconds(1.0f);
    EXPECT_NEAR(Y(room), 9.0f, 0.31f) << "sliding out upwards";
    EXPECT_EQ(probe->loads.size(), 0u);
    Seconds(1.05f);

    EXPECT_EQ(probe->timeline, (std::vector<std::string>{"hint hidden", "load 6 anew"}));
    ASSERT_EQ(probe->loads.size(), 1u);
    EXPECT_EQ(probe->loads[0].adShowsSoFar, 1u) << "the play-time ad comes first";
    EXPECT_EQ(probe->loads[0].analyticsSoFar, (std::vector<std::string>{" LevelData", " LevelProgression"}));
    EXPECT_EQ(Last(" LevelProgression")->parameters.at("LevelsCompleted"), "Level_05");
    EXPECT_FALSE(room) << "gone after its slide-out";
    EXPECT_FALSE(figure) << "with its figure";
    EXPECT_EQ(RoomListeners(), 0);
}

// No coins were recorded for level 9, and the report says so with -1. No frame is run after
// EndLevel, so the report has to be sent inside that call.
TEST_F(RoomTest, LevelData_CoinsAreMinusOne_ForALevelWithoutACoinRecord) {
    eng::Ref<Room> room = MakeRoom();
    room->Initiliaze(false, 9, false);
    Seconds(1.1f);
    room->EndLevel();
    ASSERT_NE(Last(" LevelData"), nullptr);
    EXPECT_EQ(Last(" LevelData")->parameters.at("Coins"), "-1");
}

TEST_F(RoomTest, LoadRequests_EndAtOnceOrSlideOutWithoutAskingForMore) {
    struct Case {
        std::int32_t level;
        bool isFirst;
        bool slidesOut;
    };
    const Case cases[] = {
        {5, false, false}, // restart or respawn
        {8, false, false},
        {5, true, false}, // the level being played, chosen again
        {8, true, true},  // another level
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << " anew " << c.isFirst);
        eng::Ref<Room> room = MakeRoom();
        room->Initiliaze(false, 5, false);
        Seconds(1.1f);
        eng::Ref<eng::GameObject> figure = room->player();
        ASSERT_TRUE(figure);
        PassTheThreshold();
        ads->shows.clear();
        analytics->events.clear();
        probe->timeline.clear();

        Raise(c.level, c.isFirst);
        // A second request in the same frame (a theme change raises one inside the first)
        // finds the room ended or already sliding.
        Raise(9, true);
        engine->RunFrames(1);
        EXPECT_EQ(static_cast<bool>(room), c.slidesOut);
        EXPECT_EQ(static_cast<bool>(figure), c.slidesOut);
        EXPECT_EQ(Reports(" LevelData"), c.slidesOut ? 1u : 0u);
        if (c.slidesOut) {
            EXPECT_TRUE(room->isLoadingLevel());
            EXPECT_GT(Y(room), 0.0f);
            Seconds(2.0f);
            EXPECT_FALSE(room);
            EXPECT_FALSE(figure);
        }
        EXPECT_EQ(probe->timeline,
                  (std::vector<std::string>{"load " + std::to_string(c.level) + (c.isFirst ? " anew" : " again"),
                                            "load 9 anew"}))
            << "no next level asked for, no hint button hidden";
        EXPECT_EQ(Reports(" LevelProgression"), 0u);
        EXPECT_EQ(ads->shows.size(), 0u) << "no ad check";
        EXPECT_EQ(RoomListeners(), 0);
    }
}

// At 2.5 s the slide is over but the figure is not due until 3 s, and the room does not listen
// before then. Both requests pass it by, and the figure is there at 3.1 s.
TEST_F(RoomTest, LoadRequestDuringTheEntranceWait_IsNotHeard) {
    eng::Ref<Room> room = MakeRoom();
    room->Initiliaze(true, 5, false);
    Seconds(2.5f);
    Raise(5, false);
    Raise(8, true);
    Seconds(0.1f);
    ASSERT_TRUE(room);
    EXPECT_FALSE(room->isLoadingLevel());
    EXPECT_EQ(room->transform()->position(), glm::vec3(0.0f));
    Seconds(0.5f);
    EXPECT_NE(room->player(), nullptr) << "the entrance goes on";
    EXPECT_EQ(Reports(" LevelData"), 0u);
}

TEST_F(RoomTest, SecondRequestWhileSlidingOut_NeitherRestartsTheSlideNorReportsAgain) {
    eng::Ref<Room> room = MakeRoom();
    room->Initiliaze(false, 5, false);
    Seconds(1.1f);
    room->EndLevel();
    Seconds(1.0f);
    // No frame runs between this reading and the comparison after the two requests, so an exact
    // match is right: a restarted slide would have moved the room.
    const float y = Y(room);
    // The level selection's choice, and the next theme's first level raised inside it.
    Raise(8, true);
    Raise(0, true);
    EXPECT_EQ(Y(room), y);
    EXPECT_EQ(Reports(" LevelData"), 1u);
    // 2.05 s after EndLevel the room has finished on its original schedule, and its own request
    // for level 6 has been dropped.
    Seconds(1.05f);
    EXPECT_FALSE(room);
    EXPECT_EQ(probe->timeline, (std::vector<std::string>{"load 8 anew", "load 0 anew"}))
        << "the choice replaces the next level";
}

TEST_F(RoomTest, RestartDuringTheWalkIn_RemovesRoomAndFigureCleanly) {
    eng::Ref<Room> room = MakeRoom();
    room->Initiliaze(false, 5, false);
    Seconds(1.5f);
    eng::Ref<eng::GameObject> figure = room->player();
    ASSERT_TRUE(figure);
    Raise(5, false);
    Seconds(1.0f); // past the walk-in's end: nothing may reach the gone figure
    EXPECT_FALSE(room);
    EXPECT_FALSE(figure);
}

// The room is destroyed from outside at 1 s. Its figure would have come at 3 s, so waiting until 4
// s shows that the pending entrance ended with the room.
TEST_F(RoomTest, DestroyedWhileSlidingIn_StopsItsEntrance) {
    eng::Ref<Room> room = MakeRoom();
    room->Initiliaze(true, 5, false);
    Seconds(1.0f);
    eng::Destroy(room->gameObject());
    Seconds(3.0f);
    EXPECT_FALSE(room);
    EXPECT_EQ(eng::FindObjectOfType<game::PlayerMovement>(), nullptr) << "no figure spawned";
    EXPECT_EQ(RoomListeners(), 0);
}

TEST_F(RoomTest, Exit_NextRoomIsBuiltAfterTheSlideOut_AndItsFigureComesFiveSecondsAfterTheExit) {
    std::vector<eng::Ref<Room>> built;
    probe->build = [&](std::int32_t level, bool isFirst) {
        Room* next = MakeRoom("Level_" + std::to_string(level));
        next->Initiliaze(isFirst, level, false);
        built.emplace_back(next);
    };
    eng::Ref<Room> room = MakeRoom();
    room->Initiliaze(false, 5, false);
    Seconds(1.1f);

    room->EndLevel();
    Seconds(1.9f);
    EXPECT_TRUE(built.empty());
    Seconds(0.15f);
    ASSERT_EQ(built.size(), 1u);
    EXPECT_FALSE(room);
    EXPECT_EQ(built[0]->level(), 6);
    Seconds(2.8f); // 4.85 s after the exit
    EXPECT_EQ(built[0]->player(), nullptr);
    Seconds(0.2f);
    EXPECT_NE(built[0]->player(), nullptr);
}

TEST_F(RoomTest, AnotherLevelChosen_BothRoomsSlideAtOnce) {
    std::vector<eng::Ref<Room>> built;
    probe->build = [&](std::int32_t level, bool isFirst) {
        Room* next =
            MakeRoom("Level_" + std::to_string(level), {{"introDirection", {-1.0f, 0.0f}}, {"introDistance", 10.0f}});
        next->Initiliaze(isFirst, level, false);
        built.emplace_back(next);
    };
    eng::Ref<Room> room = MakeRoom("Level_05", {{"outroDirection", {1.0f, 0.0f}}, {"introDistance", 10.0f}});
    room->Initiliaze(false, 5, false);
    Seconds(1.1f);

    Raise(8, true);
    ASSERT_EQ(built.size(), 1u);
    Seconds(1.0f);
    EXPECT_NEAR(room->transform()->position().x, 5.0f, 0.31f) << "out to the right";
    EXPECT_NEAR(built[0]->transform()->position().x, -5.0f, 0.31f) << "in from the left";
    Seconds(1.05f);
    EXPECT_FALSE(room);
    EXPECT_EQ(built[0]->transform()->position(), glm::vec3(0.0f));
}

TEST_F(RoomTest, Respawn_RebuildsInPlace_WithTheHintOnOffer) {
    probe->build = [&](std::int32_t level, bool isFirst) { MakeRoom()->Initiliaze(isFirst, level, true); };
    eng::Ref<Room> room = MakeRoom();
    room->Initiliaze(true, 5, true);
    Seconds(3.1f);
    Raise(5, false);
    engine->RunFrames(1);
    EXPECT_FALSE(room) << "vanishes at once";
    auto* next = eng::FindObjectOfType<Room>();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->transform()->position(), glm::vec3(0.0f));
    Seconds(1.05f);
    ASSERT_NE(Figure(next), nullptr);
    EXPECT_TRUE(Figure(next)->CanMove) << "movement at once when the hint is on offer";
    EXPECT_EQ(probe->timeline, (std::vector<std::string>{"load 5 again", "hint shown"}));
}

TEST_F(RoomTest, Initiliaze_TakesTheFirstEntranceDoor_AndPlacesTheCameraWithTheRoomsOffset) {
    eng::GameObject* cameraObject = eng::GameObject::Create("Main Camera");
    cameraObject->transform()->SetPosition({1.0f, 2.0f, -10.0f});
    cameraObject->AddComponent<game::MainCameraManager>();
    cameraObject->transform()->SetPosition({40.0f, 40.0f, -10.0f}); // where the last level left it

    eng::Ref<Room> room = MakeRoom("Level_05", {{"_cameraOffsetPosition", {0.5f, -1.0f, 0.0f}}});
    ASSERT_FALSE(room->entrance);
    room->Initiliaze(true, 5, false);
    ASSERT_TRUE(room->entrance);
    EXPECT_EQ(room->entrance->gameObject()->Name(), "D_1_0");
    EXPECT_EQ(cameraObject->transform()->position(), glm::vec3(1.5f, 1.0f, -10.0f));
}

TEST_F(RoomTest, PlayActiveState_HidesAndShowsTheFigure_AndIsHarmlessWithoutOne) {
    eng::Ref<Room> room = MakeRoom();
    // Called before the room has started, when there is no figure to hide.
    room->PlayActiveState(false);
    room->Initiliaze(false, 5, false);
    Seconds(1.1f);
    ASSERT_NE(room->player(), nullptr);
    room->PlayActiveState(false);
    EXPECT_FALSE(room->player()->activeSelf());
    room->PlayActiveState(true);
    EXPECT_TRUE(room->player()->activeSelf());
}

// A room without a door still runs its course: it logs the problem, reports zero swipes for the
// missing figure, slides out and asks for level 6.
TEST_F(RoomTest, WithoutAnEntranceDoor_LogsAndEndsWithoutAFigure) {
    eng::LogCapture capture;
    eng::Ref<Room> room = MakeRoom("Level_05", json::object(), false);
    room->Initiliaze(false, 5, false);
    Seconds(1.1f);
    EXPECT_EQ(room->player(), nullptr);
    EXPECT_TRUE(capture.Contains("no EntranceDoor"));
    room->EndLevel();
    ASSERT_NE(Last(" LevelData"), nullptr);
    EXPECT_EQ(Last(" LevelData")->parameters.at("Swipes"), "0");
    Seconds(2.05f);
    EXPECT_FALSE(room);
    EXPECT_EQ(probe->timeline.back(), "load 6 anew");
}

// A room map: the Room on its root takes the map's properties; the entrance door walks the
// figure one cell down, from where a swipe right ends at the exit.
TEST_F(RoomTest, RoomMap_PropertiesSetTheRoom_AndTheExitEndsTheLevel) {
    eng::TiledImportRules rules = game::RoomMap::Rules();
    // Until RoomMap puts the room on a map's root itself.
    if (rules.rootComponents.empty()) {
        eng::TiledComponentRule room;
        room.type = "Room";
        room.fields = {{"objectManager", "Objects:ObjectManager"}, {"gridManager", "Grid:GridManager"}};
        rules.rootComponents = {room};
    }
    eng::LogCapture capture;
    eng::GameObject* root = eng::LoadTiledRoom("levels/test/room", rules);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(capture.Count("room"), 0) << testing::PrintToString(capture.Texts());
    eng::Ref<Room> room = root->GetComponent<Room>();
    ASSERT_TRUE(room);
    EXPECT_FLOAT_EQ(room->introDistance, 12.0f);
    EXPECT_FLOAT_EQ(room->introDuration, 1.0f);
    EXPECT_FLOAT_EQ(room->entranceDelay, 0.5f);
    EXPECT_FLOAT_EQ(room->entranceDur, 1.0f) << "the default";
    ASSERT_TRUE(room->entrance);
    EXPECT_EQ(room->entrance->gameObject()->Name(), "Entrance");
    EXPECT_EQ(room->objectManager.Get(), root->GetComponentInChildren<game::ObjectManager>());
    EXPECT_EQ(room->gridManager.Get(), root->GetComponentInChildren<game::GridManager>());

    room->Initiliaze(true, 3, false);
    EXPECT_EQ(root->transform()->position(), glm::vec3(0.0f, 12.0f, 0.0f));
    Seconds(1.4f);
    EXPECT_EQ(room->player(), nullptr);
    Seconds(0.2f);
    eng::Ref<game::PlayerMovement> figure = Figure(room.Get());
    ASSERT_TRUE(figure);
    Seconds(1.0f); // the walk-in
    ASSERT_TRUE(figure->CanMove);
    EXPECT_EQ(glm::vec2(figure->transform()->position()), glm::vec2(1.5f, 1.5f));

    headless->PressKey(eng::KeyCode::RightArrow);
    Seconds(2.1f); // slides cell by cell to the one before the exit, which ends the level
    EXPECT_EQ(figure->transform()->position().x, 4.5f);
    EXPECT_EQ(Reports(" LevelData"), 1u);
    EXPECT_TRUE(probe->loads.empty());
    Seconds(1.05f);
    EXPECT_EQ(probe->timeline, (std::vector<std::string>{"hint hidden", "load 4 anew"}));
    EXPECT_FALSE(room);
    EXPECT_FALSE(figure);
}

// Borrows the room fixture for its player template and its clock; no room is built here.
class PlayerSpawnTest : public RoomTest {};

// Dispose halfway stops the movement but not the sequence around it, so the figure stays where it
// is and still gets CanMove back when the second is over.
TEST_F(PlayerSpawnTest, Initialize_MakesTheFigureHere_AndWalksItToThePoint) {
    eng::GameObject* at = eng::GameObject::Create("Spawn");
    at->transform()->SetPosition({3.0f, 4.0f, 2.0f});
    auto* spawn = at->AddComponent<game::PlayerSpawn>();
    spawn->oPlayer = playerTemplate;
    eng::GameObject* to = eng::GameObject::Create("To");
    to->transform()->SetPosition({5.0f, 4.0f, 0.0f});
    spawn->walkToPoint = to->transform();

    eng::GameObject* player = spawn->Initialize(1.0f);
    ASSERT_NE(player, nullptr);
    // The figure takes x and y from the spawn point but stands at depth 0, not at the spawn's 2.
    EXPECT_EQ(player->transform()->position(), glm::vec3(3.0f, 4.0f, 0.0f));
    auto* movement = player->GetComponent<game::PlayerMovement>();
    EXPECT_FALSE(movement->CanMove);
    Seconds(0.5f);
    spawn->Dispose();
    const glm::vec3 stopped = player->transform()->position();
    EXPECT_GT(stopped.x, 3.0f);
    EXPECT_LT(stopped.x, 5.0f);
    Seconds(0.6f);
    EXPECT_EQ(player->transform()->position(), stopped) << "the walk stopped where it was";
    EXPECT_TRUE(movement->CanMove) << "the walk-in sequence still ends";
}

// With no walkToPoint there is nowhere to go: after the full second the figure is still at the
// origin, where the spawn stands.
TEST_F(PlayerSpawnTest, WithoutAPoint_TheFigureStaysAtTheSpawn) {
    auto* spawn = eng::GameObject::Create("Spawn")->AddComponent<game::PlayerSpawn>();
    spawn->oPlayer = playerTemplate;
    eng::GameObject* player = spawn->Initialize(1.0f);
    ASSERT_NE(player, nullptr);
    Seconds(1.1f);
    EXPECT_EQ(player->transform()->position(), glm::vec3(0.0f));
}

} // namespace
