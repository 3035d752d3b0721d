#include "app/SolveCommand.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/Solver.h"
#include "engine/data/Resources.h"
#include "game/GameRegistration.h"
#include "game/level/HintDataGenerator.h"
#include "tests/support/GameServicesFixture.h"

namespace {

class SolveCommandTest : public testsupport::GameServicesTest {
protected:
    void SetUp() override {
        GameServicesTest::SetUp();
        game::RegisterGameComponents();
        eng::Resources::SetRoot(TD_ASSET_DIR);
    }

    struct Output {
        int code = 0;
        std::string out;
        std::string err;
    };
    // Both streams are captured, since results go to stdout and complaints to stderr, and the
    // tests check that the two do not mix.
    static Output Run(const app::SolveOptions& options) {
        Output o;
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        o.code = app::RunSolve(options);
        o.err = testing::internal::GetCapturedStderr();
        o.out = testing::internal::GetCapturedStdout();
        return o;
    }
    static std::string Asset(const char* relative) { return std::string(TD_ASSET_DIR) + "/" + relative; }
};

// An ordered_json keeps the keys in the order they were printed, so comparing this list checks
// their order as well as their presence.
std::vector<std::string> Keys(const nlohmann::ordered_json& line) {
    std::vector<std::string> keys;
    for (const auto& item : line.items()) keys.push_back(item.key());
    return keys;
}

TEST_F(SolveCommandTest, JsonLineAndExitCodeTellSolvedUnsolvableAndStateLimitApart) {
    struct Case {
        std::string map;
        std::int64_t maxStates;
        int code;
        std::vector<std::string> keys;
        const char* reason;
    };
    const Case cases[] = {
        {Asset("levels/tourist/Tourist1.tmj"), 1000000, 0, {"solved", "par", "swipes", "states", "seconds"}, nullptr},
        // Right runs into lava; the rest of the room leads nowhere.
        {std::string(TD_TEST_DATA_DIR) + "/tiled/simulate/lava_run.tmj",
         1000000,
         1,
         {"solved", "reason", "states", "seconds"},
         "unsolvable"},
        {Asset("levels/tourist/Tourist3.tmj"), 2, 1, {"solved", "reason", "states", "seconds"}, "state limit"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.map);
        app::SolveOptions options;
        options.map = c.map;
        options.json = true;
        options.maxStates = c.maxStates;
        const Output o = Run(options);
        EXPECT_EQ(o.code, c.code) << o.err;
        ASSERT_EQ(o.out.find('\n'), o.out.size() - 1) << "one line: " << o.out;
        const auto line = nlohmann::ordered_json::parse(o.out);
        EXPECT_EQ(Keys(line), c.keys);
        EXPECT_EQ(line["solved"].get<bool>(), c.code == 0);
        EXPECT_TRUE(line["seconds"].is_number());
        EXPECT_GE(line["states"].get<std::int64_t>(), 1);
        EXPECT_LE(line["states"].get<std::int64_t>(), c.maxStates);
        if (c.reason) {
            EXPECT_EQ(line["reason"], c.reason);
        }
    }
}

TEST_F(SolveCommandTest, TouristOneSolvesInItsParWithTheSwipesThatReplay) {
    app::SolveOptions options;
    options.map = Asset("levels/tourist/Tourist1.tmj");
    options.json = true;
    const Output o = Run(options);
    ASSERT_EQ(o.code, 0) << o.err;
    const auto line = nlohmann::ordered_json::parse(o.out);
    EXPECT_EQ(line["par"], 2);
    EXPECT_EQ(line["swipes"], "R,D");
    std::string error;
    EXPECT_TRUE(
        app::Solver::Replay(options.map, {game::Direction::Right, game::Direction::Down}, nullptr, 0, nullptr, error))
        << error;
}

TEST_F(SolveCommandTest, BadInputIsExitCodeTwoWithNoResultLine) {
    app::SolveOptions missing;
    missing.map = Asset("levels/nowhere.tmj");
    missing.json = true;
    app::SolveOptions noLimit;
    noLimit.map = Asset("levels/tourist/Tourist1.tmj");
    noLimit.maxStates = 0;
    // Each set of options has one thing wrong: a map that does not exist, or a good map with a
    // limit of 0. The first asks for JSON, and even so nothing may reach stdout.
    for (const app::SolveOptions& options : {missing, noLimit}) {
        const Output o = Run(options);
        EXPECT_EQ(o.code, 2);
        EXPECT_EQ(o.out, "");
        EXPECT_NE(o.err.find("solve: "), std::string::npos) << o.err;
    }
}

TEST_F(SolveCommandTest, EveryCoinCostsSwipesAndTheSolutionTakesThemAll) {
    // One solver for each search, so nothing found by the first can carry over into the second.
    app::Solver plain;
    app::Solver coins;
    const std::string map = Asset("levels/tourist/Tourist3.tmj");
    const app::SolveResult fastest = plain.Solve(map, false, 1000000);
    const app::SolveResult rich = coins.Solve(map, true, 1000000);
    ASSERT_TRUE(fastest.solved()) << fastest.error;
    ASSERT_TRUE(rich.solved()) << rich.error;
    EXPECT_GT(rich.swipes.size(), fastest.swipes.size());
    std::string error;
    EXPECT_TRUE(app::Solver::Replay(map, rich.swipes, &rich.stops, rich.coins, nullptr, error)) << error;
    // The fastest route does reach the exit, but it must fail once the full number of coins is
    // asked of it. Together with the longer route above, this shows that the coins are really
    // counted.
    EXPECT_FALSE(app::Solver::Replay(map, fastest.swipes, nullptr, rich.coins, nullptr, error));
}

TEST_F(SolveCommandTest, WrittenHintIsTheWalkFromTheStartToTheExit) {
    const std::filesystem::path file = std::filesystem::path(testing::TempDir()) / "solve-hint.json";
    app::SolveOptions options;
    options.map = Asset("levels/tourist/Tourist3.tmj");
    options.writeHint = file.string();
    const Output o = Run(options);
    ASSERT_EQ(o.code, 0) << o.err;

    std::ifstream in(file);
    const auto hint = game::HintDataGenerator::FromJson(nlohmann::json::parse(in), file.string());
    ASSERT_TRUE(hint);
    const std::vector<glm::vec3>& points = hint->HintPosition();
    app::Solver solver;
    // The level is solved again here for comparison, so the check relies on both searches settling
    // on the same route, even if others are equally short.
    const app::SolveResult solution = solver.Solve(options.map, false, 1000000);
    // A walk has its start plus one stop for each swipe, so 3 swipes make 4 points. The equal
    // sizes also keep the loop below within the stops.
    ASSERT_EQ(points.size(), solution.swipes.size() + 1);
    for (size_t i = 0; i < points.size(); ++i) {
        // The tolerance allows for rounding on the way through the JSON file. Only x and y are
        // compared.
        EXPECT_NEAR(points[i].x, solution.stops[i].x, 0.01f) << "point " << i;
        EXPECT_NEAR(points[i].y, solution.stops[i].y, 0.01f) << "point " << i;
    }
    std::string error;
    // The points read from the file stand in for the solver's own stops, so the replay has to pass
    // through the hint as written.
    EXPECT_TRUE(app::Solver::Replay(options.map, solution.swipes, &points, 0, nullptr, error)) << error;
    std::filesystem::remove(file);
}

} // namespace
