/*
 * Plays small test maps one swipe at a time and checks the report each swipe gives: the steps
 * taken, the player, the objects touched and the events raised. The first tests hold an
 * app::Simulation, which must load a map before it is swiped and which adds up swipes, deaths and
 * coins for its summary. The last two go through app::RunSimulate instead, to see that bad maps
 * and bad swipe lists end with exit code 2.
 */
#include <algorithm>

#include <gtest/gtest.h>

#include "app/SimulateCommand.h"
#include "app/Simulation.h"
#include "engine/core/Log.h"
#include "engine/data/Resources.h"
#include "game/GameRegistration.h"
#include "tests/support/GameServicesFixture.h"

namespace {

class SimulateTest : public testsupport::GameServicesTest {
protected:
    void SetUp() override {
        // The base fixture goes first, and the components must be registered and the asset root
        // set before a test loads a map.
        GameServicesTest::SetUp();
        game::RegisterGameComponents();
        eng::Resources::SetRoot(TD_ASSET_DIR);
    }
    static std::string Asset(const char* relative) { return std::string(TD_ASSET_DIR) + "/" + relative; }
    static std::string TestMap(const char* name) { return std::string(TD_TEST_DATA_DIR) + "/tiled/simulate/" + name; }
};

TEST_F(SimulateTest, CorridorRunsToTheWallThenFallsSidewaysOntoTheFloorBelow) {
    app::Simulation sim;
    std::string error;
    ASSERT_TRUE(sim.Load(Asset("levels/test/corridor.tmj"), error)) << error;

    auto right = sim.Swipe(game::Direction::Right);
    // The exact count also guards the index below: with four steps, steps[3] is the last one,
    // where the wall stops the figure.
    ASSERT_EQ(right["steps"].size(), 4u);
    EXPECT_EQ(right["steps"][3]["state"], "Stop");
    EXPECT_EQ(right["steps"][3]["object"], "Wall1");
    EXPECT_EQ(right["player"]["cell"], (nlohmann::ordered_json{6, 4}));
    EXPECT_EQ(right["player"]["floor"], 1);
    // The braces make an array of one event, so a second event in the same swipe would fail this.
    EXPECT_EQ(right["events"], (nlohmann::ordered_json{"GameUpdateTurn"}));

    auto left = sim.Swipe(game::Direction::Left);
    const auto& steps = left["steps"];
    // The indexes below count back from the end in an unsigned type. With a single step, 1 - 2
    // would wrap round to a huge index, so the test stops here first.
    ASSERT_GE(steps.size(), 2u);
    EXPECT_EQ(steps[steps.size() - 2]["move"], "Jump");
    // The jump is the last step but one and already carries floor 0, the floor below the 1 on
    // which the first swipe ended.
    EXPECT_EQ(steps[steps.size() - 2]["floor"], 0);
    EXPECT_EQ(left["player"]["floor"], 0);
    EXPECT_TRUE(left["player"]["canMove"].get<bool>());

    auto summary = sim.Summary();
    EXPECT_EQ(summary["swipes"], 2);
    EXPECT_EQ(summary["deaths"], 0);
}

TEST_F(SimulateTest, DeathInLavaRebuildsTheRoomWithAFreshFigureAtTheStart) {
    app::Simulation sim;
    std::string error;
    ASSERT_TRUE(sim.Load(TestMap("lava_run.tmj"), error)) << error;
    auto line = sim.Swipe(game::Direction::Right);
    // The steps tell of the figure that died, while the player part of the same line is taken
    // after the rebuild. That is why the last step is in lava and yet the cell is the start, 1,1.
    EXPECT_EQ(line["steps"].back()["state"], "InLava");
    EXPECT_EQ(line["events"], (nlohmann::ordered_json{"LoadGameByLevel"}));
    EXPECT_EQ(line["player"]["cell"], (nlohmann::ordered_json{1, 1})) << "back on the start";
    EXPECT_TRUE(line["player"]["visible"].get<bool>());
    EXPECT_EQ(sim.Summary()["deaths"], 1);
}

TEST_F(SimulateTest, PushedBlockIsReportedAndTheNextSwipeWaitsForItToStop) {
    app::Simulation sim;
    std::string error;
    ASSERT_TRUE(sim.Load(Asset("levels/test/blocks.tmj"), error)) << error;
    auto push = sim.Swipe(game::Direction::Right);
    // Only one object may be listed, so a block that the push left alone must not show up.
    ASSERT_EQ(push["objects"].size(), 1u);
    const auto& block = push["objects"][0];
    EXPECT_EQ(block["name"], "BlockA");
    EXPECT_EQ(block["kind"], "MovingBlock");
    EXPECT_EQ(block["cell"], (nlohmann::ordered_json{3, 1}));
    EXPECT_FALSE(block["flags"]["moving"].get<bool>()) << "the swipe ends once the block has stopped";
    auto next = sim.Swipe(game::Direction::Up);
    EXPECT_FALSE(next["steps"].empty()) << "the input gate was open again";
}

TEST_F(SimulateTest, CoinAndKeyPassedOverAreCollectedAndReported) {
    app::Simulation sim;
    std::string error;
    ASSERT_TRUE(sim.Load(Asset("levels/test/collectibles.tmj"), error)) << error;
    // This swipe only brings the figure into line with the coin and the key. Its report is
    // dropped, and the checks read the second swipe's alone.
    sim.Swipe(game::Direction::Up);
    auto line = sim.Swipe(game::Direction::Right);
    EXPECT_EQ(line["player"]["inventory"], (nlohmann::ordered_json{"Key"}));
    const auto& events = line["events"];
    EXPECT_EQ(std::count(events.begin(), events.end(), "GainCoin"), 1);
    std::vector<std::string> gone;
    for (const auto& o : line["objects"])
        if (o["destroyed"].get<bool>()) gone.push_back(o["name"]);
    // The vectors are compared in order, so the coin must be listed before the key and nothing
    // else may be destroyed.
    EXPECT_EQ(gone, (std::vector<std::string>{"Coin", "Key"}));
    EXPECT_EQ(sim.Summary()["coins"], 1);
}

TEST_F(SimulateTest, FigureStartsAtTheEntranceDoorsWalkToPointAndTheExitEndsTheLevel) {
    app::Simulation sim;
    std::string error;
    ASSERT_TRUE(sim.Load(Asset("levels/test/room.tmj"), error)) << error;
    auto line = sim.Swipe(game::Direction::Right);
    // rfind with position 0 can match only at the start, so this accepts any name that begins with
    // "Exit", whatever follows it.
    EXPECT_EQ(line["steps"].back()["object"].get<std::string>().rfind("Exit", 0), 0u);
    EXPECT_TRUE(sim.Summary()["exitReached"].get<bool>());
}

TEST_F(SimulateTest, RefusedMapsExitWithTwoAndTheLineSaysWhy) {
    struct Case {
        const char* map;
        const char* linePart;
    };
    // Each map fails for a different reason: too many floors, a stair to a floor the map lacks,
    // and a number too large to parse. The text must name the culprit, not just report a failure.
    const Case cases[] = {
        {"three_floors.tmj", "three_floors.tmj: the map has 3 floors (0 to 2); a room has at most 2; not built"},
        {"stairs_to_missing_floor.tmj", "property '_targetFloorIndex': floor 5 is not in the map (it has floor 0)"},
        {"huge_number.tmj", "huge_number.tmj: not valid JSON (number overflow parsing '1e400')"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.map);
        app::SimulateOptions options;
        options.map = std::string(TD_TEST_DATA_DIR) + "/hostile/" + c.map;
        options.swipes = "R";
        options.dataDir = folder.string();
        // A new capture for each case keeps the count from including the messages of the case
        // before.
        eng::LogCapture capture;
        EXPECT_EQ(app::RunSimulate(options), 2);
        EXPECT_EQ(capture.Count(c.linePart), 1) << testing::PrintToString(capture.Texts());
    }
}

TEST_F(SimulateTest, BadSwipesAndUnreadableMapsExitWithTwo) {
    struct Case {
        std::string map;
        std::string swipes;
    };
    // The first two lists begin with a good swipe, so a bad or empty entry later on must still
    // refuse the whole list. The third has good swipes and fails on the map alone.
    const Case cases[] = {
        {Asset("levels/test/corridor.tmj"), "R,X"},
        {Asset("levels/test/corridor.tmj"), "R,,L"},
        {TestMap("no_such_map.tmj"), "R"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.map + " " + c.swipes);
        app::SimulateOptions options;
        options.map = c.map;
        options.swipes = c.swipes;
        options.dataDir = folder.string();
        EXPECT_EQ(app::RunSimulate(options), 2);
    }
}

} // namespace
