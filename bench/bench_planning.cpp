// Planning a 20-step swipe beside the raw tile look-ups it needs, timed in the same benchmark so
// the ratio holds on a busy machine: the figure's own planner reached through the move event,
// with an empty room and with 10 objects beside the corridor, with logging off and on.
#include <benchmark/benchmark.h>

#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include <spdlog/sinks/null_sink.h>

#include "bench/CorridorRoom.h"
#include "bench/CountingAllocator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/tilemap/Grid.h"
#include "engine/tilemap/Tilemap.h"
#include "game/grid/GridManager.h"
#include "game/grid/InputMgr.h"
#include "game/grid/ObjectManager.h"
#include "game/grid/PlayerMovement.h"
#include "game/objects/InteractableObject.h"
#include "game/objects/Lava.h"
#include "game/objects/Wall.h"

namespace {

using bench::CorridorRoom;
using bench::QuietLog;
using bench::kCorridorCells;

using game::Direction;

// This thread's CPU time: other processes on the machine do not count.
double ThreadSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + 1e-9 * static_cast<double>(ts.tv_nsec);
}

// The tile look-ups of the swipe's 40 probes (wall, lava and floor layer at each examined cell),
// without the cell arithmetic, the registry or the rules around them.
int CorridorTileLookups(const CorridorRoom& room) {
    int found = 0;
    for (int pass = 0; pass < kCorridorCells; ++pass)
        for (int k = 0; k <= 1; ++k) {
            const glm::ivec3 cell(pass + k, 0, 0);
            found += room.wall->HasTile(cell);
            found += room.lava->HasTile(cell);
            found += room.floor->HasTile(cell);
        }
    return found;
}

// One swipe through the move event, planned by the figure; what the plan marked is reset
// after each iteration, as the end of a move would.
void PlanSwipe(benchmark::State& state, int objects, eng::LogLevel level) {
    CorridorRoom room(objects);
    QuietLog quiet(level);
    size_t steps = 0;
    const long long before = bench::Allocations();
    const double planStart = ThreadSeconds();
    for (auto _ : state) {
        room.player->CanMove = true;
        game::InputMgr::TouchMove(Direction::Right);
        steps = room.player->playerMoveSteps().size();
        for (const auto& step : room.player->playerMoveSteps())
            if (step.ObjectToHit) step.ObjectToHit->RestInteractable();
    }
    const double planSeconds = ThreadSeconds() - planStart;
    const long long allocations = bench::Allocations() - before;

    const double lookupStart = ThreadSeconds();
    for (benchmark::IterationCount i = 0; i < state.iterations(); ++i)
        benchmark::DoNotOptimize(CorridorTileLookups(room));
    const double lookupSeconds = ThreadSeconds() - lookupStart;

    const auto iterations = static_cast<double>(state.iterations());
    state.counters["steps"] = static_cast<double>(steps);
    state.counters["allocs/iter"] = static_cast<double>(allocations) / iterations;
    state.counters["lookups_ns"] = 1e9 * lookupSeconds / iterations;
    state.counters["x_lookups"] = lookupSeconds > 0.0 ? planSeconds / lookupSeconds : 0.0;
}

void BM_PlanSwipe_LogOff(benchmark::State& state) { PlanSwipe(state, 0, eng::LogLevel::Off); }
void BM_PlanSwipe_LogOff_10Objects(benchmark::State& state) { PlanSwipe(state, 10, eng::LogLevel::Off); }
void BM_PlanSwipe_LogOff_100Objects(benchmark::State& state) { PlanSwipe(state, 100, eng::LogLevel::Off); }
void BM_PlanSwipe_LogOn(benchmark::State& state) { PlanSwipe(state, 0, eng::LogLevel::Info); }
BENCHMARK(BM_PlanSwipe_LogOff);
BENCHMARK(BM_PlanSwipe_LogOff_10Objects);
BENCHMARK(BM_PlanSwipe_LogOff_100Objects);
BENCHMARK(BM_PlanSwipe_LogOn);

} // namespace
