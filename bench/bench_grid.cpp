// The grid's hot paths beside their baselines: one probe; the registry's lookup among 50 objects
// beside a bare scan of their 50 positions; a swipe-shaped run of 40 probes along a corridor
// beside the raw tile look-ups it needs; a room of 1,000 template objects built and collected
// beside the same count of bare objects. Heap allocations per iteration are counted too.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>
#include <spdlog/sinks/null_sink.h>

#include "bench/CorridorRoom.h"
#include "bench/CountingAllocator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/data/Blueprint.h"
#include "engine/data/Template.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/tilemap/Grid.h"
#include "engine/tilemap/Tilemap.h"
#include "game/GameRegistration.h"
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
using game::PlayerMoveStep;

constexpr int kPasses = 20;

void ReportAllocations(benchmark::State& state, long long before) {
    state.counters["allocs/iter"] =
        benchmark::Counter(static_cast<double>(bench::Allocations() - before), benchmark::Counter::kAvgIterations);
}

void BM_Probe_OpenCell(benchmark::State& state) {
    CorridorRoom room(0);
    QuietLog quiet(eng::LogLevel::Off);
    const glm::vec2 from = room.Center(3, 0);
    const long long before = bench::Allocations();
    for (auto _ : state) {
        PlayerMoveStep step = room.grid->GetMovement(from, Direction::Right, 0, 1);
        benchmark::DoNotOptimize(step);
    }
    ReportAllocations(state, before);
}
BENCHMARK(BM_Probe_OpenCell);

void BM_GetObject_Among50(benchmark::State& state) {
    CorridorRoom room(50);
    QuietLog quiet(eng::LogLevel::Off);
    // The last registered object: every entry is looked at.
    const glm::vec2 at = room.Center(0, 2);
    const long long before = bench::Allocations();
    for (auto _ : state) benchmark::DoNotOptimize(room.registry->GetObject(at, 0));
    ReportAllocations(state, before);
}
BENCHMARK(BM_GetObject_Among50);

// Baselines: the world positions of the same 50 objects compared with the cell, nothing else;
// once through Transform::position() each, once with their container's matrix taken once.
void BM_ScanPositions_50(benchmark::State& state) {
    CorridorRoom room(50);
    std::vector<eng::Transform*> transforms;
    for (const auto& ref : room.registry->objects()) transforms.push_back(ref->transform());
    const glm::vec2 at = room.Center(0, 2);
    for (auto _ : state) {
        int hits = 0;
        for (eng::Transform* t : transforms) {
            const glm::vec2 d = glm::vec2(t->position()) - at;
            hits += glm::dot(d, d) < 1e-10f;
        }
        benchmark::DoNotOptimize(hits);
    }
}
BENCHMARK(BM_ScanPositions_50);

void BM_ScanPositions_50_SharedParent(benchmark::State& state) {
    CorridorRoom room(50);
    std::vector<glm::vec3> locals;
    for (const auto& ref : room.registry->objects()) locals.push_back(ref->transform()->localPosition());
    const glm::vec2 at = room.Center(0, 2);
    for (auto _ : state) {
        const glm::mat4 toWorld = room.container->LocalToWorld();
        int hits = 0;
        for (const glm::vec3& local : locals) {
            const glm::vec2 d = glm::vec2(toWorld * glm::vec4(local, 1.0f)) - at;
            hits += glm::dot(d, d) < 1e-10f;
        }
        benchmark::DoNotOptimize(hits);
    }
}
BENCHMARK(BM_ScanPositions_50_SharedParent);

// What a 20-step swipe asks: per pass one probe of the figure's own cell and one of the next.
void CorridorPlan(benchmark::State& state, int objects, eng::LogLevel level) {
    CorridorRoom room(objects);
    QuietLog quiet(level);
    std::vector<PlayerMoveStep> plan;
    plan.reserve(kPasses);
    const glm::vec2 start = room.Center(0, 0);
    const glm::vec2 v = room.grid->GetDirectionVector(Direction::Right);
    const long long before = bench::Allocations();
    for (auto _ : state) {
        plan.clear();
        glm::vec2 from = start;
        for (int pass = 0; pass < kPasses; ++pass) {
            PlayerMoveStep own = room.grid->GetMovement(from, v, 0, 0);
            if (own.ObjectToHit) own.ObjectToHit->RestInteractable();
            plan.push_back(room.grid->GetMovement(from, v, 0, 1));
            from = plan.back().TargetPosition;
            if (plan.back().PlayerState == game::PlayerState::Stop) break;
        }
        for (auto& step : plan)
            if (step.ObjectToHit) step.ObjectToHit->RestInteractable();
        benchmark::DoNotOptimize(plan.data());
    }
    ReportAllocations(state, before);
    state.counters["steps"] = static_cast<double>(plan.size());
}
void BM_CorridorPlan_LogOff(benchmark::State& state) { CorridorPlan(state, 0, eng::LogLevel::Off); }
void BM_CorridorPlan_LogOff_10Objects(benchmark::State& state) { CorridorPlan(state, 10, eng::LogLevel::Off); }
void BM_CorridorPlan_LogOn(benchmark::State& state) { CorridorPlan(state, 0, eng::LogLevel::Info); }
BENCHMARK(BM_CorridorPlan_LogOff);
BENCHMARK(BM_CorridorPlan_LogOff_10Objects);
BENCHMARK(BM_CorridorPlan_LogOn);

// The real thing: a swipe reaching the figure, which plans the corridor and starts playing the
// first step (a routine and a tween, dropped again after each iteration).
void BM_Swipe_PlayerMovement_Corridor(benchmark::State& state) {
    CorridorRoom room(0);
    QuietLog quiet(eng::LogLevel::Off);
    eng::GameObject* figure = eng::GameObject::Create("Player");
    figure->transform()->SetPosition(glm::vec3(room.Center(0, 0), 0.0f));
    auto* player = figure->AddComponent<game::PlayerMovement>();
    player->GridManager = room.grid;
    player->ObjectManager = room.registry;
    player->Initialize(0);
    size_t steps = 0;
    for (auto _ : state) {
        player->CanMove = true;
        game::InputMgr::TouchMove(Direction::Right);
        steps = player->playerMoveSteps().size();
        player->StopAllRoutines();
        room.engine->tweens().KillAll();
    }
    state.counters["steps"] = static_cast<double>(steps);
}
BENCHMARK(BM_Swipe_PlayerMovement_Corridor);

// Baseline: the tile look-ups those 40 probes make (wall, lava and floor layer at each
// examined cell), without the cell arithmetic, the registry or the rules around them.
void BM_CorridorTileLookups(benchmark::State& state) {
    CorridorRoom room(0);
    eng::Tilemap* wall = room.grid->walls[0].Get();
    eng::Tilemap* lava = room.grid->lavaTiles[0].Get();
    eng::Tilemap* floor = room.floor;
    for (auto _ : state) {
        int found = 0;
        for (int pass = 0; pass < kPasses; ++pass)
            for (int k = 0; k <= 1; ++k) {
                const glm::ivec3 cell(pass + k, 0, 0);
                found += wall->HasTile(cell);
                found += lava->HasTile(cell);
                found += floor->HasTile(cell);
            }
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_CorridorTileLookups);

// A room as a map builds one: Room / Grid (the grid, its rules and a floor layer) beside
// Room / Objects (the registry) / Objects0 holding the objects, made from one template and
// collected by the registry. Each object finds its room's grid while it is initialized.
constexpr int kRoomObjects = 1000;

constexpr const char* kRoomObjectJson = R"({
  "name": "Crate",
  "components": [
    {"type": "InteractableObject", "fields": {"playerState": "Stop", "visual": "Visual",
                                              "reflectionSort": "Reflection:SortingGroup"}},
    {"type": "SortingGroup"}],
  "children": [
    {"name": "Visual", "components": [{"type": "SpriteRenderer"}]},
    {"name": "Reflection", "transform": {"scale": [1, -1, 1]}, "components": [
      {"type": "SortingGroup"}, {"type": "SpriteRenderer"}]}]
})";

const eng::Blueprint& RoomObjectTemplate() {
    static const std::shared_ptr<eng::Blueprint> blueprint = [] {
        game::RegisterGameComponents();
        std::string error;
        return eng::Blueprint::ParseTemplate(nlohmann::json::parse(kRoomObjectJson), "templates/bench/Crate.json",
                                             error);
    }();
    return *blueprint;
}

glm::vec3 RoomCell(int i) {
    const int column = i % 40, row = i / 40;
    return {column + 0.5f, row + 0.5f, 0.0f};
}

// The room's frame without its objects: the container they go into.
eng::Transform* EmptyRoom() {
    eng::GameObject* root = nullptr;
    eng::Transform* container = nullptr;
    {
        eng::Engine::DeferAwake defer;
        root = eng::GameObject::Create("Room");
        eng::GameObject* gridObject = eng::GameObject::Create("Grid", root->transform());
        auto* grid = gridObject->AddComponent<game::GridManager>();
        grid->grid = gridObject->AddComponent<eng::Grid>();
        eng::Tilemap* floor = eng::GameObject::Create("Floor0", gridObject->transform())->AddComponent<eng::Tilemap>();
        for (int i = 0; i < kRoomObjects; ++i) floor->SetTile(glm::ivec3(RoomCell(i)), {});
        grid->floors.emplace_back(floor);
        grid->CurrentFloor = floor;
        eng::GameObject* objects = eng::GameObject::Create("Objects", root->transform());
        grid->objectManager = objects->AddComponent<game::ObjectManager>();
        container = eng::GameObject::Create("Objects0", objects->transform())->transform();
    }
    eng::Engine::Current().ActivateTree(*root);
    return container;
}

// Each iteration builds in a fresh engine; making and dropping the engine is not timed.
template <class Fill>
void BuildRooms(benchmark::State& state, Fill&& fill) {
    QuietLog quiet(eng::LogLevel::Off);
    RoomObjectTemplate();
    long long allocations = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto engine = std::make_unique<eng::Engine>(std::make_unique<eng::HeadlessPlatform>());
        state.ResumeTiming();
        const long long before = bench::Allocations();
        fill(*EmptyRoom());
        allocations += bench::Allocations() - before;
        state.PauseTiming();
        engine.reset();
        state.ResumeTiming();
    }
    state.counters["allocs/iter"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}

void BM_BuildRoom_1000TemplateObjects(benchmark::State& state) {
    BuildRooms(state, [](eng::Transform& container) {
        for (int i = 0; i < kRoomObjects; ++i)
            eng::Instantiate(RoomObjectTemplate(), &container)->transform()->SetPosition(RoomCell(i));
        auto* registry = container.parent()->gameObject()->GetComponent<game::ObjectManager>();
        registry->GetFloors();
        registry->GetInteractables();
    });
}
BENCHMARK(BM_BuildRoom_1000TemplateObjects)->Unit(benchmark::kMillisecond);

// Baseline: the same count of bare objects placed in the same container.
void BM_BuildRoom_1000BareObjects(benchmark::State& state) {
    BuildRooms(state, [](eng::Transform& container) {
        for (int i = 0; i < kRoomObjects; ++i)
            eng::GameObject::Create("Crate", &container)->transform()->SetPosition(RoomCell(i));
    });
}
BENCHMARK(BM_BuildRoom_1000BareObjects)->Unit(benchmark::kMillisecond);

} // namespace
