#include "app/ValidateCommand.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/Solver.h"
#include "app/SolverSandbox.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/Resources.h"
#include "engine/tilemap/Tilemap.h"
#include "game/grid/GridManager.h"
#include "game/grid/ObjectManager.h"
#include "game/level/LevelThemeDatabase.h"
#include "game/level/LevelThemeDatabaseManager.h"
#include "game/level/Room.h"
#include "game/objects/InteractableObject.h"

namespace app {

namespace {

struct LevelReport {
    std::string name; // "Tourist 3"
    std::string theme;
    std::string ideas;
    int par = 0;
    int coinPar = 0;
    std::int64_t states = 0;
    std::vector<std::string> failures;
};

// The ideas a level uses, from what its map holds.
std::string Ideas(game::Room& room) {
    std::set<std::string> kinds;
    std::vector<game::InteractableObject*> objects;
    room.objectManager->gameObject()->GetComponentsInChildren<game::InteractableObject>(objects, true);
    static const std::pair<const char*, const char*> names[] = {{"MovingBlock", "blocks"},
                                                                {"Fence", "fences"},
                                                                {"TableObject", "tables"},
                                                                {"Door", "doors"},
                                                                {"LockedDoor", "locked doors"},
                                                                {"KeyLockedDoor", "key doors"},
                                                                {"Key", "keys"},
                                                                {"Chest", "chests"},
                                                                {"Coins", "coins"},
                                                                {"Stairs", "stairs"},
                                                                {"FloorButton", "floor buttons"},
                                                                {"SwitchButton", "switches"},
                                                                {"WallTorch", "torches"},
                                                                {"SinkPad", "sink pads"}};
    for (game::InteractableObject* o : objects)
        for (auto [type, idea] : names)
            if (o->TypeName() == type) kinds.insert(idea);
    if (game::GridManager* grid = room.gridManager.Get()) {
        for (const auto& lava : grid->lavaTiles)
            if (lava && lava->tileCount() > 0) kinds.insert("lava");
        int floors = 0;
        for (const auto& floor : grid->floors)
            if (floor && floor->tileCount() > 0) ++floors;
        if (floors > 1) kinds.insert("two floors");
    }
    std::string text;
    for (const std::string& k : kinds) text += (text.empty() ? "" : ", ") + k;
    return text.empty() ? "slide and walls" : text;
}

// The hint's straight segments as swipes; false when a segment is not along one axis.
// The swipes each hint segment can be: its direction, or for a pause (two equal points, a swipe
// that bumps a door, chest, block or the exit without moving) any of the four, `preferred`
// first. Empty when a segment is not straight.
std::vector<std::vector<game::Direction>> HintSwipeOptions(const std::vector<glm::vec3>& points,
                                                           const std::vector<game::Direction>& preferred) {
    constexpr game::Direction kAll[] = {game::Direction::Up, game::Direction::Down, game::Direction::Left,
                                        game::Direction::Right};
    std::vector<std::vector<game::Direction>> options;
    // Segment i runs from point i - 1 to point i, so n points give n - 1 entries. Fewer than two
    // points give an empty list, which the caller reports the same way as a slanted segment.
    for (size_t i = 1; i < points.size(); ++i) {
        const glm::vec2 d = glm::vec2(points[i]) - glm::vec2(points[i - 1]);
        // One slanted segment rejects the whole hint: (0, 0) to (3, 2) changes on both axes, while
        // (0, 0) to (3, 0) passes and becomes Right.
        if (std::abs(d.x) > 0.01f && std::abs(d.y) > 0.01f) return {};
        if (std::abs(d.x) > 0.01f) {
            options.push_back({d.x > 0 ? game::Direction::Right : game::Direction::Left});
        } else if (std::abs(d.y) > 0.01f) {
            options.push_back({d.y > 0 ? game::Direction::Up : game::Direction::Down});
        } else {
            std::vector<game::Direction> bump;
            // The solver's own swipe at the same position is the first guess, which is a good one
            // when the hint follows the solver's path. With Left preferred the order is Left, Up,
            // Down, Right.
            if (i - 1 < preferred.size()) bump.push_back(preferred[i - 1]);
            for (game::Direction dir : kAll)
                if (std::find(bump.begin(), bump.end(), dir) == bump.end()) bump.push_back(dir);
            options.push_back(std::move(bump));
        }
    }
    return options;
}

// Whether some choice of the pauses' directions replays the hint as a solution; each choice is a
// replay from a fresh map, so the search stops after a few dozen.
bool ReplayHint(const std::string& map, const std::vector<glm::vec3>& points,
                const std::vector<std::vector<game::Direction>>& options, std::string& error) {
    // Enough for every combination of three pauses, 4 * 4 * 4 = 64; with more pauses only the
    // first 64 combinations are tried.
    constexpr int kMaxReplays = 64;
    // One digit per segment, each an index into that segment's options. Those lists must not be
    // empty, since option 0 is read straight away.
    std::vector<size_t> pick(options.size(), 0);
    for (int replays = 0; replays < kMaxReplays; ++replays) {
        std::vector<game::Direction> swipes;
        for (size_t i = 0; i < options.size(); ++i) swipes.push_back(options[i][pick[i]]);
        // `error` is overwritten by each failed replay, so on failure the caller sees the reason
        // from the last combination tried.
        if (Solver::Replay(map, swipes, &points, 0, nullptr, error)) return true;
        // Counts up like an odometer with the first segment turning fastest: a digit that reaches
        // its list's size goes back to 0 and carries into the next. With sizes 1, 4, 4 the picks
        // go 0 0 0, 0 1 0, 0 2 0, 0 3 0, 0 0 1. When the carry runs off the end, every combination
        // has been tried.
        size_t i = 0;
        while (i < pick.size() && ++pick[i] == options[i].size()) pick[i++] = 0;
        if (i == pick.size()) return false;
    }
    return false;
}

LevelReport Validate(const game::LevelData& entry, const std::string& theme, int levelInTheme) {
    LevelReport report;
    report.name = theme + " " + std::to_string(levelInTheme);
    report.theme = theme;
    const std::string map = eng::Resources::Root().string() + "/" + entry.LevelTemplate + ".tmj";
    {
        Solver solver;
        std::string error;
        eng::LogCapture log;
        if (!solver.Load(map, error)) {
            report.failures.push_back("does not load: " + error);
            return report;
        }
        for (const auto& line : log.Lines())
            if (line.level >= eng::LogLevel::Warn) report.failures.push_back("loads with \"" + line.text + "\"");
        report.ideas = Ideas(*solver.room());
        if (solver.coinsInMap() != entry.CoinAmount)
            report.failures.push_back("CoinAmount " + std::to_string(entry.CoinAmount) + " but the map holds " +
                                      std::to_string(solver.coinsInMap()) + " coins");
    }
    auto solve = [&](bool coins) {
        Solver solver;
        SolveResult result = solver.Solve(map, coins, 2000000);
        report.states += result.states;
        if (!result.solved())
            report.failures.push_back(std::string(coins ? "not solvable with every coin" : "not solvable") +
                                      (result.error.empty() ? "" : ": " + result.error));
        return result;
    };
    const SolveResult plain = solve(false);
    const SolveResult coins = solve(true);
    report.par = plain.solved() ? static_cast<int>(plain.swipes.size()) : 0;
    report.coinPar = coins.solved() ? static_cast<int>(coins.swipes.size()) : 0;
    if (entry.Par <= 0)
        report.failures.push_back("no Par recorded (the solver's is " + std::to_string(report.par) + ")");
    else if (plain.solved() && entry.Par != report.par)
        report.failures.push_back("Par " + std::to_string(entry.Par) + " but the solver's is " +
                                  std::to_string(report.par));
    if (entry.CoinPar <= 0)
        report.failures.push_back("no CoinPar recorded (the solver's is " + std::to_string(report.coinPar) + ")");
    else if (coins.solved() && entry.CoinPar != report.coinPar)
        report.failures.push_back("CoinPar " + std::to_string(entry.CoinPar) + " but the solver's is " +
                                  std::to_string(report.coinPar));

    if (entry.HintData && plain.solved()) {
        const std::vector<glm::vec3>& points = entry.HintData->HintPosition();
        const auto options = HintSwipeOptions(points, plain.swipes);
        std::string error;
        if (options.empty()) {
            report.failures.push_back("the hint path is not a walk of straight swipes");
        } else if (!ReplayHint(map, points, options, error)) {
            report.failures.push_back("the hint path is not a solution: " + error);
        } else {
            const glm::vec3 exit = plain.stops.back();
            if (std::abs(points.back().x - exit.x) > 0.01f || std::abs(points.back().y - exit.y) > 0.01f)
                report.failures.push_back("the hint path does not end at the exit");
        }
    }
    return report;
}

} // namespace

int RunValidate(const ValidateOptions& options) {
    const auto began = std::chrono::steady_clock::now();
    std::vector<LevelReport> reports;
    bool readable = true;
    bool playable = true;
    {
        SolverSandbox sandbox;
        std::optional<game::LevelThemeDatabase> catalogue;
        {
            eng::LogCapture log;
            catalogue = game::LevelThemeDatabase::Load(game::LevelThemeDatabaseManager::DatabasePath);
            if (catalogue)
                for (const auto& line : log.Lines())
                    if (line.level >= eng::LogLevel::Warn)
                        std::fprintf(stderr, "validate: catalogue: %s\n", line.text.c_str());
        }
        if (!catalogue) {
            readable = false;
        } else {
            // Every new player starts in the tourist list; the game refuses a catalogue without one.
            playable = !catalogue->TouristLevelDatabase().LevelData().empty();
            std::vector<const game::LevelDatabase*> lists{&catalogue->TouristLevelDatabase()};
            for (const auto& theme : catalogue->LevelDatabase()) lists.push_back(&theme);
            for (const game::LevelDatabase* list : lists)
                for (const game::LevelData& entry : list->LevelData())
                    reports.push_back(Validate(entry, list->ThemeName(), entry.Level));
        }
    }
    if (!readable) {
        std::fprintf(stderr, "validate: the catalogue '%s' cannot be read\n",
                     game::LevelThemeDatabaseManager::DatabasePath.c_str());
        return 2;
    }

    if (!playable)
        std::fprintf(options.markdown ? stderr : stdout,
                     "FAIL catalogue: no tourist level, so a new player has nothing to play\n");

    int failed = 0;
    std::int64_t states = 0;
    if (options.markdown) {
        std::printf("| level | theme | ideas | par | par with all coins | states explored |\n");
        std::printf("|---|---|---|---|---|---|\n");
    }
    for (const LevelReport& r : reports) {
        states += r.states;
        if (!r.failures.empty()) ++failed;
        if (options.markdown) {
            std::printf("| %s | %s | %s | %d | %d | %lld |\n", r.name.c_str(), r.theme.c_str(), r.ideas.c_str(), r.par,
                        r.coinPar, static_cast<long long>(r.states));
            continue;
        }
        std::printf("%s %s: par %d, with every coin %d, %lld states", r.failures.empty() ? "ok  " : "FAIL",
                    r.name.c_str(), r.par, r.coinPar, static_cast<long long>(r.states));
        for (const std::string& f : r.failures) std::printf("; %s", f.c_str());
        std::printf("\n");
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    if (!options.markdown)
        std::printf("%zu levels, %d failed, %lld states explored in %.1f s\n", reports.size(), failed,
                    static_cast<long long>(states), seconds);
    return failed == 0 && playable ? 0 : 1;
}

} // namespace app
