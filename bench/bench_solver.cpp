// The solver's cost of one state beside the game's cost of one swipe, on the same real maps in
// the same run: an expansion (restore, swipe, run to rest, capture) should cost at most twice a
// simulated swipe of that room. The swipes are those of the map's own solution, played as
// `simulate` plays them; the expansions are the first states of the map's search, each
// direction in turn.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include <spdlog/sinks/null_sink.h>

#include <unordered_set>

#include "app/ModelScene.h"
#include "app/Simulation.h"
#include "app/Solver.h"
#include "app/SolverSandbox.h"
#include "engine/core/Log.h"
#include "engine/data/Resources.h"
#include "game/GameRegistration.h"
#include "game/model/Search.h"

namespace {

constexpr std::size_t kFrontier = 200; // states to expand in turn

// The game's assets, the commands' scratch data folder and their log: warnings only, here
// thrown away.
class SolverBench {
public:
    SolverBench() : _sinks(eng::Log::Get().sinks()) {
        eng::Log::Get().sinks() = {std::make_shared<spdlog::sinks::null_sink_mt>()};
        eng::Log::SetLevel(eng::LogLevel::Warn);
        game::RegisterGameComponents();
        eng::Resources::SetRoot(TD_ASSET_DIR);
    }
    ~SolverBench() { eng::Log::Get().sinks() = _sinks; }

private:
    std::vector<spdlog::sink_ptr> _sinks;
    app::SolverSandbox _sandbox;
};

std::string MapPath(const char* map) { return std::string(TD_ASSET_DIR) + "/" + map + ".tmj"; }

constexpr game::Direction kDirections[] = {game::Direction::Up, game::Direction::Right, game::Direction::Down,
                                           game::Direction::Left};

void BM_Solver_Expand(benchmark::State& state, const char* map) {
    SolverBench bench;
    app::Solver solver;
    std::string error;
    if (!solver.Load(MapPath(map), error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    // The first states of the search, found before the clock runs.
    std::vector<game::RoomState> states{solver.start()};
    for (std::size_t next = 0; next < states.size() && states.size() < kFrontier; ++next)
        for (game::Direction d : kDirections) {
            game::RoomState reached;
            if (solver.Expand(states[next], d, reached) != app::Solver::Outcome::Rest) continue;
            bool known = false;
            for (const game::RoomState& s : states) known = known || s == reached;
            if (!known) states.push_back(std::move(reached));
        }
    std::size_t i = 0;
    for (auto _ : state) {
        game::RoomState reached;
        benchmark::DoNotOptimize(solver.Expand(states[(i / 4) % states.size()], kDirections[i % 4], reached));
        ++i;
    }
    state.counters["states/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["frontier"] = static_cast<double>(states.size());
}

void BM_Simulation_Swipe(benchmark::State& state, const char* map) {
    SolverBench bench;
    std::vector<game::Direction> swipes;
    {
        app::Solver solver;
        const app::SolveResult solution = solver.Solve(MapPath(map), false, 1000000);
        if (!solution.solved()) {
            state.SkipWithError("the map has no solution");
            return;
        }
        swipes = solution.swipes;
    }
    auto simulation = std::make_unique<app::Simulation>();
    std::string error;
    if (!simulation->Load(MapPath(map), error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(simulation->Swipe(swipes[i]));
        if (++i == swipes.size()) {
            // Through the exit: the walk starts again on a fresh room.
            state.PauseTiming();
            i = 0;
            simulation = std::make_unique<app::Simulation>();
            simulation->Load(MapPath(map), error);
            state.ResumeTiming();
        }
    }
    state.counters["swipes/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// The rules model of a map, read from its room once.
bool ModelOf(const char* map, app::ModelScene& bridge, std::string& error) {
    app::Solver solver;
    if (!solver.Load(MapPath(map), error)) return false;
    return bridge.Build(*solver.room(), *solver.figure(), error);
}

// Every state the model reaches from the map's start, searched breadth first as `solve` does.
void BM_Model_Search(benchmark::State& state, const char* map) {
    SolverBench bench;
    app::ModelScene bridge;
    std::string error;
    if (!ModelOf(map, bridge, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    std::int64_t states = 0;
    std::size_t bytes = 0;
    for (auto _ : state) {
        const model::SearchResult r = model::Search(bridge.model(), false, 10000000, std::size_t{1} << 30, true);
        states += r.states;
        bytes = r.bytesPerState;
        benchmark::DoNotOptimize(r.states);
    }
    state.counters["states/s"] = benchmark::Counter(static_cast<double>(states), benchmark::Counter::kIsRate);
    state.counters["ns/state"] =
        benchmark::Counter(static_cast<double>(states), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["states"] = static_cast<double>(states) / static_cast<double>(state.iterations());
    state.counters["bytes/state"] = static_cast<double>(bytes);
}

// The baseline: the simplest rules on the same cells (walls, lava, the exit; floor 0 only, no
// objects), a state being the figure's cell in a hash set, the same breadth-first walk.
void BM_Baseline_Search(benchmark::State& state, const char* map) {
    SolverBench bench;
    app::ModelScene bridge;
    std::string error;
    if (!ModelOf(map, bridge, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    const model::Room& room = bridge.model();
    model::Work start;
    room.Unpack(room.start(), start);
    int exitX = -1000, exitY = -1000;
    for (int i = 0; i < room.objectCount(); ++i)
        if (room.info(i).kind == model::Kind::Exit) {
            exitX = start.objects[static_cast<std::size_t>(i)].x;
            exitY = start.objects[static_cast<std::size_t>(i)].y;
        }
    auto key = [](int x, int y) { return static_cast<std::uint32_t>((x + 128) << 8 | (y + 128)); };
    constexpr int kDx[] = {0, 1, 0, -1}, kDy[] = {1, 0, -1, 0};
    std::int64_t states = 0;
    for (auto _ : state) {
        std::unordered_set<std::uint32_t> seen;
        std::vector<std::uint32_t> queue{key(start.x, start.y)};
        seen.insert(queue.front());
        for (std::size_t next = 0; next < queue.size(); ++next) {
            const int x0 = static_cast<int>(queue[next] >> 8) - 128, y0 = static_cast<int>(queue[next] & 255) - 128;
            for (int d = 0; d < 4; ++d) {
                int x = x0, y = y0;
                bool dead = false, out = false;
                for (int pass = 0; pass < 20; ++pass) {
                    const int nx = x + kDx[d], ny = y + kDy[d];
                    if (nx == exitX && ny == exitY) {
                        out = true;
                        break;
                    }
                    const std::uint8_t cell = room.CellAt(0, nx, ny);
                    if ((cell & model::Room::kWall) || !(cell & model::Room::kGround)) break;
                    x = nx;
                    y = ny;
                    if (cell & model::Room::kLava) {
                        dead = true;
                        break;
                    }
                }
                if (dead || out) continue;
                if (seen.insert(key(x, y)).second) queue.push_back(key(x, y));
            }
        }
        states += static_cast<std::int64_t>(queue.size());
        benchmark::DoNotOptimize(queue.data());
    }
    state.counters["states/s"] = benchmark::Counter(static_cast<double>(states), benchmark::Counter::kIsRate);
    state.counters["ns/state"] =
        benchmark::Counter(static_cast<double>(states), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["states"] = static_cast<double>(states) / static_cast<double>(state.iterations());
}

#define SOLVER_BENCH(name, map)                        \
    BENCHMARK_CAPTURE(BM_Solver_Expand, name, map);    \
    BENCHMARK_CAPTURE(BM_Simulation_Swipe, name, map); \
    BENCHMARK_CAPTURE(BM_Model_Search, name, map);     \
    BENCHMARK_CAPTURE(BM_Baseline_Search, name, map)

SOLVER_BENCH(Tourist5, "levels/tourist/Tourist5");
SOLVER_BENCH(Meadow10, "levels/theme0/Meadow10");
SOLVER_BENCH(Cave10, "levels/theme1/Cave10");
SOLVER_BENCH(Forge6, "levels/theme2/Forge6");
SOLVER_BENCH(Summit1, "levels/theme3/Summit1");
SOLVER_BENCH(Forge12, "levels/theme2/Forge12");

} // namespace
