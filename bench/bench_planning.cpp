// Planning a 20-step swipe beside the raw tile look-ups it needs, timed in the same benchmark so
// the ratio holds on a busy machine: the figure's own planner reached through the move event,
// with an empty room and with 10 objects beside the corridor, with logging off and on.
#include <benchmark/benchmark.h>

#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include <spdlog/sinks/null_sink.h>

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

using game::Direction;

constexpr int kCorridorCells = 20;  // 19 open cells, then a wall: the 20th step stops against it

// A one-floor room as a level template builds it: Level / Grid with Floor0, Wall0, Lava0 and
// Objects / Floor0 holding `objects` crates on the rows above the corridor, and the figure at
// its start. The figure is inactive, so a swipe plans and starts nothing.
struct Room {
    explicit Room(int objects) {
        engine = std::make_unique<eng::Engine>(std::make_unique<eng::HeadlessPlatform>());
        eng::GameObject* gridObject = nullptr;
        {
            eng::Engine::DeferAwake defer;
            eng::GameObject* level = eng::GameObject::Create("Level");
            gridObject = eng::GameObject::Create("Grid", level->transform());
            grid = gridObject->AddComponent<game::GridManager>();
            grid->grid = gridObject->AddComponent<eng::Grid>();
            floor = Layer("Floor0", gridObject);
            wall = Layer("Wall0", gridObject);
            wall->gameObject()->AddComponent<game::Wall>()->InteractableType = game::InteractableType::Wall;
            lava = Layer("Lava0", gridObject);
            lava->gameObject()->AddComponent<game::Lava>()->playerState = game::PlayerState::InLava;
            for (int x = 0; x <= kCorridorCells; ++x)
                for (int y = 0; y < 3; ++y) floor->SetTile({x, y, 0}, {});
            wall->SetTile({kCorridorCells, 0, 0}, {});
            grid->floors.emplace_back(floor);
            grid->walls.emplace_back(wall);
            grid->lavaTiles.emplace_back(lava);
            grid->CurrentFloor = floor;

            eng::GameObject* objectsObject = eng::GameObject::Create("Objects", gridObject->transform());
            registry = objectsObject->AddComponent<game::ObjectManager>();
            grid->objectManager = registry;
            container = eng::GameObject::Create("Floor0", objectsObject->transform())->transform();
        }
        eng::Engine::Current().ActivateTree(*gridObject->transform()->parent()->gameObject());
        for (int i = 0; i < objects; ++i) {
            eng::GameObject* go = eng::GameObject::Create("Crate" + std::to_string(i), container);
            go->transform()->SetPosition(glm::vec3(Center(i % kCorridorCells, 2 + i / kCorridorCells), 0.0f));
            go->AddComponent<game::InteractableObject>();
        }
        registry->GetFloors();
        registry->GetInteractables();

        eng::GameObject* figure = eng::GameObject::Create("Player");
        figure->transform()->SetPosition(glm::vec3(Center(0, 0), 0.0f));
        player = figure->AddComponent<game::PlayerMovement>();
        player->GridManager = grid;
        player->ObjectManager = registry;
        player->Initialize(0);
        figure->SetActive(false);
    }

    static eng::Tilemap* Layer(const std::string& name, eng::GameObject* parent) {
        return eng::GameObject::Create(name, parent->transform())->AddComponent<eng::Tilemap>();
    }
    glm::vec2 Center(int x, int y) const { return glm::vec2(floor->GetCellCenterWorld({x, y, 0})); }

    std::unique_ptr<eng::Engine> engine;
    game::GridManager* grid = nullptr;
    game::ObjectManager* registry = nullptr;
    game::PlayerMovement* player = nullptr;
    eng::Tilemap* floor = nullptr;
    eng::Tilemap* wall = nullptr;
    eng::Tilemap* lava = nullptr;
    eng::Transform* container = nullptr;
};

// Log lines formatted but thrown away, so "logging on" measures the text, not the terminal.
class QuietLog {
public:
    explicit QuietLog(eng::LogLevel level) : _sinks(eng::Log::Get().sinks()) {
        eng::Log::Get().sinks() = {std::make_shared<spdlog::sinks::null_sink_mt>()};
        eng::Log::SetLevel(level);
    }
    ~QuietLog() {
        eng::Log::Get().sinks() = _sinks;
        eng::Log::SetLevel(eng::LogLevel::Info);
    }

private:
    std::vector<spdlog::sink_ptr> _sinks;
};

// This thread's CPU time: other processes on the machine do not count.
double ThreadSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + 1e-9 * static_cast<double>(ts.tv_nsec);
}

// The tile look-ups of the swipe's 40 probes (wall, lava and floor layer at each examined cell),
// without the cell arithmetic, the registry or the rules around them.
int CorridorTileLookups(const Room& room) {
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
    Room room(objects);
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
    for (benchmark::IterationCount i = 0; i < state.iterations(); ++i) benchmark::DoNotOptimize(CorridorTileLookups(room));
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
