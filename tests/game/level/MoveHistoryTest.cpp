#include "game/level/MoveHistory.h"

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/GameSession.h"
#include "engine/core/Engine.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/services/Services.h"
#include "game/grid/PlayerMovement.h"
#include "game/level/GameDataManager.h"
#include "game/level/GameLevelManger.h"
#include "game/level/Room.h"
#include "tests/support/GameFolder.h"

namespace {

using nlohmann::ordered_json;

// The whole game on test rooms as the tourist levels, from the title on.
class MoveHistoryFixture : public testsupport::GameFolderTest {
protected:
    void Begin(const testsupport::TestList& tourist) {
        UseCatalogue(tourist, {{{"levels/test/corridor"}}, {{"levels/test/room"}}});
        std::string error;
        ASSERT_TRUE(session.Start(error)) << error;
        Steps("tap:Title/TitleScreen/Start");
        ASSERT_NE(Room(), nullptr);
    }

    ordered_json Steps(const std::string& script) {
        std::stringstream in(script);
        std::string step;
        ordered_json report;
        while (std::getline(in, step, ',')) {
            std::string error;
            EXPECT_TRUE(session.Step(step, error)) << step << ": " << error;
            report = session.Report(0, step);
        }
        return report;
    }
    game::Room* Room() {
        auto* levels = session.engine().FindObjectOfType<game::GameLevelManger>();
        return levels ? levels->currentRoom() : nullptr;
    }
    game::PlayerMovement* Figure() {
        game::Room* room = Room();
        return room && room->player() ? room->player()->GetComponent<game::PlayerMovement>() : nullptr;
    }
    game::MoveHistory* History() { return Room() ? Room()->GetComponent<game::MoveHistory>() : nullptr; }
    game::RoomState State() { return Room()->CaptureState(); }
    void Press(eng::KeyCode key) {
        session.platform().PressKey(key);
        session.engine().Frame(eng::Engine::kFixedStep);
    }
    // Swipes right from (1, 1) and runs until the figure lies dead in the lava.
    void DieInTheLava() {
        Press(eng::KeyCode::RightArrow);
        for (int frame = 0; frame < 600 && !(Figure() && Figure()->IsDead()); ++frame)
            session.engine().Frame(eng::Engine::kFixedStep);
        ASSERT_TRUE(Figure() && Figure()->IsDead());
    }

    std::string Label() { return session.Report(0, "")["hud"]["par"]; }

    app::GameSession session;
};

// The figure starts at cell (1, 3) (y up). Up stops at (1, 4); from there Right runs over a coin
// and a key to (6, 4). Down stops at (1, 1); from there Right slides into the lava at (6, 1).
class MoveHistoryTest : public MoveHistoryFixture {
protected:
    void SetUp() override {
        GameFolderTest::SetUp();
        Begin({{"levels/test/collectibles"}, {2}});
    }
};

TEST_F(MoveHistoryTest, EachUndoInput_RestoresThePreviousRestStateExactly_DownToTheStart) {
    std::vector<game::RoomState> before;
    for (const char* swipe : {"D", "U", "R"}) {
        before.push_back(State());
        Steps(swipe);
    }
    const ordered_json taken = session.Report(0, "");
    ASSERT_EQ(taken["player"]["cell"], (ordered_json{6, 4}));
    ASSERT_EQ(taken["player"]["inventory"], (ordered_json{"Key"}));
    ASSERT_EQ(taken["hud"]["coins"], 1);
    EXPECT_EQ(taken["hud"]["par"], "3");

    struct Case {
        const char* input;
        const char* par;
    };
    const Case cases[] = {{"key:Z", "2"}, {"key:Backspace", "1"}, {"tap:Hud/Hud/Undo", "0"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        const ordered_json undone = Steps(c.input);
        EXPECT_TRUE(State() == before.back());
        before.pop_back();
        EXPECT_EQ(undone["hud"]["par"], c.par);
        EXPECT_TRUE(undone["events"].empty()) << undone["events"];
        EXPECT_TRUE(undone["player"]["canMove"].get<bool>());
    }
    // The coin and the key are back where they lay, and so is the indicator.
    const ordered_json start = session.Report(0, "");
    EXPECT_EQ(start["player"]["cell"], (ordered_json{1, 3}));
    EXPECT_EQ(start["player"]["inventory"], ordered_json::array());
    EXPECT_EQ(start["hud"]["coins"], 0);

    const game::RoomState atStart = State();
    EXPECT_FALSE(History()->Undo());
    Steps("key:Z");
    EXPECT_TRUE(State() == atStart);
    // The coin can be taken again, once.
    EXPECT_EQ(Steps("U,R")["hud"]["coins"], 1);
}

TEST_F(MoveHistoryTest, ASwipeThatChangesNothing_IsNoMoveToUndo) {
    Steps("U");
    const game::RoomState afterUp = State();
    Steps("U"); // against the wall
    EXPECT_TRUE(State() == afterUp);
    EXPECT_EQ(History()->Moves(), 1);
    EXPECT_EQ(Steps("key:Z")["player"]["cell"], (ordered_json{1, 3}));
}

// levels/test/doors: the figure walks in to (4, 5); Right stops at (6, 5) before a chest, Left
// from there runs to (1, 5) under the top wall.
TEST_F(MoveHistoryFixture, TheHudCounts_SwipesThatChangeTheRoom_NotBumpsThatOnlyTurnTheFigure) {
    Begin({{"levels/test/doors"}});
    struct Case {
        const char* swipe;
        const char* what;
        const char* label;
        int moves;
    };
    const Case cases[] = {
        {"U", "into the entrance: the figure only turns", "0", 0},
        {"R", "to the chest, which opens", "1", 1},
        {"R", "into the open chest, which closes: the figure stays", "2", 2},
        {"L", "across the room", "3", 3},
        {"L", "into the wall, facing it already", "3", 3},
        {"U", "into the wall above: the figure only turns", "3", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.swipe) + " " + c.what);
        EXPECT_EQ(Steps(c.swipe)["hud"]["par"], c.label);
        EXPECT_EQ(History()->Moves(), c.moves);
    }
    // Undo takes back moves only: the closing of the chest first.
    EXPECT_EQ(Steps("key:Z")["player"]["cell"], (ordered_json{6, 5}));
    EXPECT_EQ(Label(), "2");
}

// levels/test/down_right: "D,R" reaches the exit.
TEST_F(MoveHistoryFixture, TheSwipeIntoTheExit_IsCountedBeforeTheRoomLeaves) {
    Begin({{"levels/test/down_right", "levels/test/coin_pocket"}});
    game::Room* room = Room();
    EXPECT_EQ(Steps("D")["hud"]["par"], "1");
    Press(eng::KeyCode::RightArrow);
    for (int frame = 0; frame < 600 && !room->hasReachedExit(); ++frame)
        session.engine().Frame(eng::Engine::kFixedStep);
    ASSERT_TRUE(room->hasReachedExit());
    session.engine().Frame(eng::Engine::kFixedStep);
    EXPECT_EQ(Label(), "2");
    EXPECT_EQ(session.Report(0, "")["hud"]["level"], "Level - 1");
    // The next room starts from nothing.
    EXPECT_EQ(Steps("wait:5")["hud"]["level"], "Level - 2");
    EXPECT_EQ(Label(), "0");
}

TEST_F(MoveHistoryTest, UndoInTheLava_CallsOffTheRespawn_AndLeavesTheCountersAsTheDeathLeftThem) {
    Steps("D");
    const game::RoomState beforeDeath = State();
    game::Room* room = Room();
    game::GameDataManager& progress = game::GameDataManager::instance();
    const int loads = progress.PlayedLevelCounts();
    const int deaths = progress.DeathCounts();

    DieInTheLava();
    Press(eng::KeyCode::Z);
    EXPECT_FALSE(Figure()->IsDead());
    EXPECT_TRUE(State() == beforeDeath);
    // Long past the respawn: the same room, the same figure, and no interstitial.
    session.engine().RunFrames(300);
    const ordered_json after = session.Report(0, "");
    EXPECT_EQ(Room(), room);
    EXPECT_EQ(after["player"]["cell"], (ordered_json{1, 1}));
    EXPECT_TRUE(after["player"]["visible"].get<bool>());
    EXPECT_TRUE(after["ad"].is_null());
    for (const auto& event : after["events"]) EXPECT_NE(event, "LoadGameByLevel");
    EXPECT_EQ(progress.PlayedLevelCounts(), loads);
    EXPECT_EQ(progress.DeathCounts(), deaths + 1) << "the death happened; the save keeps counting it";
    EXPECT_EQ(History()->Moves(), 1) << "the move before the fatal one can still be undone";
}

TEST_F(MoveHistoryTest, AnUndoneDeath_IsNoDeathToTheAdPolicy) {
    // The policy's third death shows an interstitial. Two deaths that respawn ...
    for (int i = 0; i < 2; ++i) {
        Steps("D,R");
        ASSERT_TRUE(Figure() && !Figure()->IsDead());
        ASSERT_TRUE(session.Report(0, "")["ad"].is_null());
    }
    // ... one that is undone ...
    Steps("D");
    DieInTheLava();
    Press(eng::KeyCode::Z);
    session.engine().RunFrames(300);
    EXPECT_TRUE(session.Report(0, "")["ad"].is_null());
    // ... and the next real one is the third.
    const ordered_json third = Steps("R");
    ASSERT_FALSE(third["ad"].is_null());
    EXPECT_EQ(third["ad"]["placement"], "video");
}

TEST_F(MoveHistoryTest, UndoWaits_WhileAMenuOrAnAdvertisementHoldsTheInput_OrTheFigureMoves) {
    struct Case {
        const char* what;
        std::function<void()> hold;
        const char* release;
    };
    const Case cases[] = {
        {"the level selection", [&] { Steps("key:Escape"); }, "key:Escape"},
        {"an interstitial", [] { eng::Services::AdsInUse()->Show("video"); }, "ad:finish"},
    };
    Steps("U");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const game::RoomState afterUp = State();
        c.hold();
        Steps("key:Z");
        EXPECT_TRUE(State() == afterUp);
        EXPECT_EQ(History()->Moves(), 1);
        Steps(c.release);
        EXPECT_TRUE(State() == afterUp);
    }

    // Mid-move: the keys are ignored and the move goes on to its end.
    Press(eng::KeyCode::RightArrow);
    Press(eng::KeyCode::Z);
    ASSERT_TRUE(Figure()->playerMoveSteps().size() > 0) << "still moving";
    EXPECT_FALSE(History()->Undo());
    EXPECT_EQ(Steps("wait:5")["player"]["cell"], (ordered_json{6, 4}));
    EXPECT_EQ(History()->Moves(), 2);
    // Nothing holding it, undo goes all the way back.
    EXPECT_EQ(Steps("key:Z,key:Z")["player"]["cell"], (ordered_json{1, 3}));
}

} // namespace
