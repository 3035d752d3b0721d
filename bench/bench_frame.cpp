// One frame of a room beside an empty frame and beside 40 bare components, in the same run: the
// room has 40 objects (each with a draw-order group, an animated visual and a reflection) and,
// in the first case, 10 live effects whose looping particle systems keep a steady number of particles in flight. Then
// the game scene as it is played (room, figure, HUD, menu, level selection, hint manager, services) beside the same
// starter room alone with its figure. Heap allocations per frame are counted too.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>
#include <spdlog/sinks/null_sink.h>

#include "bench/CountingAllocator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/data/Blueprint.h"
#include "engine/data/Resources.h"
#include "engine/data/SceneLoader.h"
#include "engine/data/Template.h"
#include "engine/data/TemplateAsset.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/render/ParticleSystem.h"
#include "engine/storage/DataFolder.h"
#include "engine/tilemap/Grid.h"
#include "engine/tilemap/Tilemap.h"
#include "game/GameRegistration.h"
#include "game/grid/GridManager.h"
#include "game/grid/ObjectManager.h"
#include "game/level/Room.h"
#include "game/level/RoomBuilder.h"
#include "game/objects/EffectData.h"
#include "game/objects/EffectManager.h"
#include "game/objects/Lava.h"
#include "game/objects/Wall.h"

namespace {

constexpr int kObjects = 40;
constexpr int kEffects = 10;
constexpr int kWidth = 10;
constexpr int kWarmUpFrames = 120; // long enough for every looping effect to reach its steady count

// An object as the object templates build one.
constexpr const char* kObjectJson = R"({
  "name": "Torch",
  "components": [
    {"type": "InteractableObject", "fields": {"playerState": "Stop", "visual": "Visual",
                                              "reflectionSort": "Reflection:SortingGroup"}},
    {"type": "SortingGroup"}],
  "children": [
    {"name": "Visual", "components": [
      {"type": "SpriteRenderer"},
      {"type": "Animator", "fields": {"parameters": ["isOn:bool"], "states": ["Off", "On"],
                                      "transitions": ["Off -> On: isOn", "On -> Off: !isOn"]}}]},
    {"name": "Reflection", "transform": {"scale": [1, -1, 1]}, "components": [
      {"type": "SortingGroup"}, {"type": "SpriteRenderer"}]}]
})";

// Log lines thrown away: a frame should not be measured writing to the terminal.
class QuietLog {
public:
    QuietLog() : _sinks(eng::Log::Get().sinks()) {
        eng::Log::Get().sinks() = {std::make_shared<spdlog::sinks::null_sink_mt>()};
    }
    ~QuietLog() { eng::Log::Get().sinks() = _sinks; }

private:
    std::vector<spdlog::sink_ptr> _sinks;
};

std::unique_ptr<eng::Engine> NewEngine() {
    return std::make_unique<eng::Engine>(std::make_unique<eng::HeadlessPlatform>());
}

// Level / Grid (Floor0, Wall0, Lava0) / Objects / Floor0 with kObjects objects on it, collected
// by the registry as a loaded level is.
void BuildRoom() {
    static const std::shared_ptr<eng::Blueprint> object = [] {
        std::string error;
        return eng::Blueprint::ParseTemplate(nlohmann::json::parse(kObjectJson), "templates/bench/Torch.json", error);
    }();
    game::GridManager* grid = nullptr;
    game::ObjectManager* registry = nullptr;
    eng::Transform* container = nullptr;
    eng::GameObject* level = nullptr;
    {
        eng::Engine::DeferAwake defer;
        level = eng::GameObject::Create("Level");
        eng::GameObject* gridObject = eng::GameObject::Create("Grid", level->transform());
        grid = gridObject->AddComponent<game::GridManager>();
        grid->grid = gridObject->AddComponent<eng::Grid>();
        auto layer = [&](const char* name) {
            return eng::GameObject::Create(name, gridObject->transform())->AddComponent<eng::Tilemap>();
        };
        eng::Tilemap* floor = layer("Floor0");
        eng::Tilemap* wall = layer("Wall0");
        wall->gameObject()->AddComponent<game::Wall>()->InteractableType = game::InteractableType::Wall;
        eng::Tilemap* lava = layer("Lava0");
        lava->gameObject()->AddComponent<game::Lava>()->playerState = game::PlayerState::InLava;
        for (int x = 0; x < kWidth; ++x)
            for (int y = 0; y < kObjects / kWidth + 2; ++y) floor->SetTile({x, y, 0}, {});
        grid->floors.emplace_back(floor);
        grid->walls.emplace_back(wall);
        grid->lavaTiles.emplace_back(lava);
        grid->CurrentFloor = floor;
        eng::GameObject* objects = eng::GameObject::Create("Objects", gridObject->transform());
        registry = objects->AddComponent<game::ObjectManager>();
        grid->objectManager = registry;
        container = eng::GameObject::Create("Floor0", objects->transform())->transform();
    }
    eng::Engine::Current().ActivateTree(*level);
    for (int i = 0; i < kObjects; ++i) {
        eng::GameObject* go = eng::Instantiate(*object, container);
        const int column = i % kWidth, row = i / kWidth;
        go->transform()->SetPosition({column + 0.5f, row + 0.5f, 0.0f});
    }
    registry->GetFloors();
    registry->GetInteractables();
}

// kEffects effects of the game's templates that stay alive and keep emitting.
void PlayEffects() {
    const char* names[] = {"fx/Dust", "fx/LavaBurn", "fx/CoinSparkle", "fx/BlockSink"};
    for (int i = 0; i < kEffects; ++i) {
        auto* asset = eng::Resources::Load<eng::TemplateAsset>(names[i % 4]);
        game::EffectData* data = game::EffectManager::Instance()->PlayEffect({i % kWidth + 0.5f, 0.5f, 0.0f}, asset);
        data->_destoryTime = 1e9f;
        for (const auto& ps : data->_particles) {
            ps->looping = true;
            ps->Play();
        }
    }
}

void RunFrames(benchmark::State& state, const std::unique_ptr<eng::Engine>& engine) {
    engine->RunFrames(kWarmUpFrames);
    const long long before = bench::Allocations();
    for (auto _ : state) engine->Frame(eng::Engine::kFixedStep);
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(bench::Allocations() - before), benchmark::Counter::kAvgIterations);
}

void BM_Frame_Empty(benchmark::State& state) {
    QuietLog quiet;
    auto engine = NewEngine();
    RunFrames(state, engine);
}
BENCHMARK(BM_Frame_Empty);

// Baseline for the room's per-object cost: as many bare components as the room has objects, each
// on its own object, whose update writes one field.
class Ticker : public eng::Component {
public:
    void Update(float dt) override { last = dt; }
    float last = 0.0f;
};

void BM_Frame_Bare40(benchmark::State& state) {
    QuietLog quiet;
    auto engine = NewEngine();
    for (int i = 0; i < kObjects; ++i) eng::GameObject::Create("Ticker")->AddComponent<Ticker>();
    RunFrames(state, engine);
}
BENCHMARK(BM_Frame_Bare40);

void BM_Frame_Room40(benchmark::State& state) {
    QuietLog quiet;
    game::RegisterGameComponents();
    auto engine = NewEngine();
    BuildRoom();
    RunFrames(state, engine);
}
BENCHMARK(BM_Frame_Room40);

void BM_Frame_Room40_Effects10(benchmark::State& state) {
    QuietLog quiet;
    game::RegisterGameComponents();
    eng::Resources::SetRoot(TD_ASSET_DIR);
    auto engine = NewEngine();
    BuildRoom();
    PlayEffects();
    RunFrames(state, engine);
    int particles = 0;
    for (const auto& ref : game::EffectManager::Instance()->effects())
        for (const auto& ps : ref->_particles) particles += ps->particleCount();
    state.counters["particles"] = particles;
}
BENCHMARK(BM_Frame_Room40_Effects10);

// Progress, preferences and analytics of the benchmark stay out of the player's own.
class ScratchDataFolder {
public:
    ScratchDataFolder() {
        char pattern[] = "/tmp/tumbledown-bench-XXXXXX";
        if (const char* made = mkdtemp(pattern)) _path = made;
        eng::DataFolder::Set(_path);
    }
    ~ScratchDataFolder() {
        eng::DataFolder::Set({});
        std::error_code ignored;
        std::filesystem::remove_all(_path, ignored);
    }

private:
    std::filesystem::path _path;
};

constexpr const char* kStarterRoom = "levels/tourist/Tourist1";
// The room slides in (2 s), waits (1 s) and walks the figure in (1 s).
constexpr int kSpawnFrames = 5 * 60;

// The game's assets, a scratch data folder and a quiet log around one benchmark.
struct GameBench {
    GameBench() {
        game::RegisterGameComponents();
        eng::Resources::SetRoot(TD_ASSET_DIR);
    }
    QuietLog quiet;
    ScratchDataFolder data;
    std::unique_ptr<eng::Engine> engine = NewEngine();
};

void BM_Frame_StarterRoomAlone(benchmark::State& state) {
    GameBench bench;
    std::string error;
    game::Room* room = game::RoomBuilder::Build(kStarterRoom, nullptr, error);
    if (!room) {
        state.SkipWithError(error.c_str());
        return;
    }
    room->GetInteractables();
    if (auto start = game::RoomBuilder::FindStart(*room)) game::RoomBuilder::SpawnFigure(*room, *start);
    RunFrames(state, bench.engine);
}
BENCHMARK(BM_Frame_StarterRoomAlone);

void BM_Frame_GameScene(benchmark::State& state) {
    GameBench bench;
    eng::InstallSceneLoader();
    eng::SceneManager::LoadScene("LevelScene");
    bench.engine->RunFrames(kSpawnFrames);
    RunFrames(state, bench.engine);
}
BENCHMARK(BM_Frame_GameScene);

} // namespace
