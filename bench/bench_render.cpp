// A whole frame of a 40-object room with effects and the HUD, drawn by the software renderer
// into the pixel camera's 390x180 target and enlarged to 2340x1080, beside the least any frame
// must do: one full-screen copy of a 390x180 image to 2340x1080 on the same renderer. Heap
// allocations per frame are counted, SDL's own included. The largest shipped room, with its
// upper floor and stairs, is drawn from the game's own assets too.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <spdlog/sinks/null_sink.h>

#include "bench/CountingAllocator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/Resources.h"
#include "engine/data/Sprite.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/platform/sdl/OffscreenRenderer.h"
#include "engine/platform/sdl/Picture.h"
#include "engine/render/Camera.h"
#include "engine/render/Light2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SortingGroup.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "engine/services/Services.h"
#include "engine/tilemap/Grid.h"
#include "engine/tilemap/Tilemap.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/GameRegistration.h"
#include "game/level/PixelCamera.h"
#include "game/level/Room.h"
#include "game/level/RoomBuilder.h"

namespace {
// Relaxed increments are enough for this counter: only the total matters, and no other data is
// published through it.
std::atomic<long long> g_sdlAllocations{0};
}

namespace {

namespace fs = std::filesystem;

// The screen is exactly six times the image on both axes (390 * 6 = 2340, 180 * 6 = 1080), so each
// image pixel becomes a 6x6 block.
constexpr glm::ivec2 kScreen{2340, 1080};
constexpr glm::ivec2 kImage{390, 180};
constexpr int kObjects = 40;
constexpr int kWarmUpFrames = 120;

// SDL's allocations go through these, so the count covers the renderer's own work too. They
// forward to the C library, so memory from before the switch is freed the same way.
void* CountedMalloc(size_t size) {
    g_sdlAllocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size);
}
void* CountedCalloc(size_t count, size_t size) {
    g_sdlAllocations.fetch_add(1, std::memory_order_relaxed);
    return std::calloc(count, size);
}
// A resize counts as one allocation, whether the block grows in place or moves.
void* CountedRealloc(void* p, size_t size) {
    g_sdlAllocations.fetch_add(1, std::memory_order_relaxed);
    return std::realloc(p, size);
}
// The initializer is there for its side effect: it installs the counting functions during static
// initialization, ahead of the benchmarks. It is true when SDL accepted all four.
const bool g_countSdl = SDL_SetMemoryFunctions(CountedMalloc, CountedCalloc, CountedRealloc, std::free) == 0;

// Swaps the log's sinks for one that discards everything, and puts the saved ones back on
// destruction. Declare it before whatever may log, so that it is destroyed last.
class QuietLog {
public:
    QuietLog() : _sinks(eng::Log::Get().sinks()) {
        eng::Log::Get().sinks() = {std::make_shared<spdlog::sinks::null_sink_mt>()};
    }
    ~QuietLog() { eng::Log::Get().sinks() = _sinks; }

private:
    std::vector<spdlog::sink_ptr> _sinks;
};

// An asset folder of the benchmark's own: the project's sorting layers, the shipped fonts and
// a few pictures standing in for the art.
class ScratchAssets {
public:
    ScratchAssets() {
        char pattern[] = "/tmp/tumbledown-bench-render-XXXXXX";
        if (const char* made = mkdtemp(pattern)) _root = made;
        fs::create_directories(_root / "fonts");
        for (const char* font : {"spleen-8x16.otf", "spleen-16x32.otf"})
            fs::copy_file(fs::path(TD_ASSET_DIR) / "fonts" / font, _root / "fonts" / font);
        std::ofstream(_root / "project.json")
            << R"({"services": {}, "sortingLayers": ["Default", "Floor0", "Interactions0", "Floor1", "Interactions1"]})";
        int seed = 0;
        for (const char* name : {"obj/a", "obj/b", "obj/c", "obj/d", "tiles/floor", "tiles/wall", "ui/coin"}) {
            eng::Picture picture;
            picture.size = {32, 32};
            picture.rgba.resize(std::size_t{32} * 32 * 4);
            for (int y = 0; y < 32; ++y)
                for (int x = 0; x < 32; ++x) {
                    uint8_t* p = picture.At(x, y);
                    const bool edge = x < 2 || y < 2 || x > 29 || y > 29;
                    p[0] = static_cast<uint8_t>(60 + seed * 25 + (edge ? 0 : x * 2));
                    p[1] = static_cast<uint8_t>(90 + y * 3);
                    p[2] = static_cast<uint8_t>(140 - seed * 10);
                    p[3] = name[0] == 'o' && (x + y) % 7 == 0 ? 0 : 255;
                }
            fs::create_directories((_root / "sprites" / name).parent_path());
            std::string error;
            picture.Save((_root / "sprites" / (std::string(name) + ".png")).string(), error);
            ++seed;
        }
        eng::Resources::SetRoot(_root);
        eng::Services::Reset();
    }
    ~ScratchAssets() {
        eng::Services::Reset();
        eng::Resources::SetRoot(TD_ASSET_DIR);
        std::error_code ec;
        fs::remove_all(_root, ec);
    }

private:
    fs::path _root;
};

// The position is relative to the parent; without a parent the object is a root of the scene.
eng::GameObject* Object(const char* name, glm::vec3 position, eng::Transform* parent = nullptr) {
    eng::GameObject* object = eng::GameObject::Create(name, parent);
    object->transform()->SetLocalPosition(position);
    return object;
}

// Both anchors get the same point, which gives the element a fixed size. Callers that want it to
// stretch with its parent, as Label and the top bar do, spread the anchors afterwards.
eng::RectTransform* Ui(const char* name, eng::Transform* parent, glm::vec2 anchor, glm::vec2 position, glm::vec2 size) {
    auto* rect = Object(name, glm::vec3(0.0f), parent)->AddComponent<eng::RectTransform>();
    rect->anchorMin = rect->anchorMax = anchor;
    rect->anchoredPosition = position;
    rect->sizeDelta = size;
    return rect;
}

void Label(eng::RectTransform* parent, const char* text, int size) {
    auto* rect = Ui("Label", parent->transform(), {0.5f, 0.5f}, {0, 0}, {0, 0});
    // Anchors at opposite corners with a zero size delta make the text area cover the whole
    // parent.
    rect->anchorMin = {0, 0};
    rect->anchorMax = {1, 1};
    auto* label = rect->gameObject()->AddComponent<eng::Text>();
    label->text = text;
    label->fontSize = size;
}

// The game's layout of a room: a pixel camera, tile layers of each family, 40 objects with a
// sorting group, a visual and a reflection, four looping particle systems, two trails, a
// tinting light, and the HUD with its menu bar.
void BuildRoom() {
    auto* camera = Object("Main Camera", {6.0f, 3.0f, -10.0f})->AddComponent<eng::Camera>();
    camera->gameObject()->AddComponent<game::PixelCamera>();

    eng::GameObject* grid = Object("Grid", glm::vec3(0.0f));
    grid->AddComponent<eng::Grid>();
    auto layer = [&](const char* name) {
        auto* tiles = Object(name, glm::vec3(0.0f), grid->transform())->AddComponent<eng::Tilemap>();
        tiles->sortingLayerName = name;
        return tiles;
    };
    eng::Tilemap* floor = layer("Floor0");
    eng::Tilemap* lava = layer("Lava0");
    eng::Tilemap* wall = layer("Wall0");
    for (int x = -1; x < 13; ++x)
        for (int y = -1; y < 7; ++y) {
            const bool border = x == -1 || y == -1 || x == 12 || y == 6;
            if (border)
                wall->SetTile({x, y, 0}, {2, "sprite:tiles/wall"});
            else if (x == 5 && y < 2)
                lava->SetTile({x, y, 0}, {3});
            else
                floor->SetTile({x, y, 0}, {1, "sprite:tiles/floor"});
        }

    const char* sprites[] = {"obj/a", "obj/b", "obj/c", "obj/d"};
    for (int i = 0; i < kObjects; ++i) {
        const int column = i % 10, row = i / 10;
        const glm::vec3 at{static_cast<float>(column) + 1.5f, static_cast<float>(row) + 1.5f, 0.0f};
        eng::GameObject* root = Object("Thing", at);
        auto* group = root->AddComponent<eng::SortingGroup>();
        group->sortingLayerName = "Interactions0";
        group->sortingOrder = static_cast<int>(10.0f * at.x - 100.0f * at.y);
        auto* visual = Object("Visual", glm::vec3(0.0f), root->transform())->AddComponent<eng::SpriteRenderer>();
        // A quarter stand in for art that is not there yet.
        if (i % 4 != 3) visual->sprite = eng::Resources::Load<eng::Sprite>(sprites[i % 4]);
        visual->flipX = i % 3 == 0;
        eng::GameObject* reflection = Object("Reflection", glm::vec3(0.0f), root->transform());
        reflection->transform()->SetLocalScale({1.0f, -1.0f, 1.0f});
        reflection->AddComponent<eng::SortingGroup>()->sortingLayerName = "Floor0";
        // Plain, as the object templates make them.
        reflection->AddComponent<eng::SpriteRenderer>()->sprite = visual->sprite;
    }
    for (int i = 0; i < 4; ++i) {
        auto* sparks = Object("Sparks", {2.0f + 3.0f * i, 3.0f, 0.0f})->AddComponent<eng::ParticleSystem>();
        sparks->startLifetime = 0.5f;
        sparks->startSpeed = 1.0f;
        sparks->startSize = 0.06f;
        sparks->rateOverTime = 20.0f;
    }
    for (int i = 0; i < 2; ++i) {
        auto* trail = Object("Trail", {3.0f + 5.0f * i, 2.0f, 0.0f})->AddComponent<eng::TrailRenderer>();
        trail->time = 1e6f;
        trail->color = eng::Color(0.6f, 1.0f, 1.0f, 0.8f);
    }
    Object("Light", glm::vec3(0.0f))->AddComponent<eng::Light2D>()->color = eng::Color(0.95f, 0.92f, 0.85f);

    auto* canvas = Object("Hud", glm::vec3(0.0f))->AddComponent<eng::Canvas>();
    eng::Transform* hud = canvas->transform();
    eng::RectTransform* bar = Ui("TopBar", hud, {0.5f, 1.0f}, {0, -80}, {0, 160});
    bar->anchorMin = {0, 1};
    bar->anchorMax = {1, 1};
    bar->gameObject()->AddComponent<eng::Image>()->color =
        eng::Color(0.12f, 0.13f, 0.2f); // opaque, as ui/GameMenu draws it
    const char* buttons[] = {"Restart", "Levels", "Settings"};
    for (int i = 0; i < 3; ++i) {
        eng::RectTransform* button = Ui(buttons[i], bar->transform(), {i == 0 ? 0.0f : 1.0f, 0.5f},
                                        {i == 0 ? 150.0f : (i == 1 ? -420.0f : -150.0f), 0}, {240, 120});
        button->gameObject()->AddComponent<eng::Image>()->color = eng::Color(0.23f, 0.25f, 0.35f);
        Label(button, buttons[i], 44);
    }
    eng::RectTransform* level = Ui("Level", hud, {0, 1}, {280, -200}, {480, 90});
    auto* text = level->gameObject()->AddComponent<eng::Text>();
    text->text = "Level - 12";
    text->fontSize = 56;
    text->alignment = eng::TextAlignment::Left;
    Ui("Coins", hud, {1, 1}, {-140, -200}, {90, 90})->gameObject()->AddComponent<eng::Image>()->sprite =
        eng::Resources::Load<eng::Sprite>("ui/coin");
    eng::RectTransform* hint = Ui("Hint", hud, {1, 0.5f}, {-90, 0}, {180, 180});
    hint->gameObject()->AddComponent<eng::Image>()->color = eng::Color(0.95f, 0.76f, 0.3f);
    Label(hint, "Hint", 48);
}

// BuildRoom takes no engine as a parameter, so the engine has to exist before it is called.
std::unique_ptr<eng::Engine> NewEngine() {
    return std::make_unique<eng::Engine>(std::make_unique<eng::HeadlessPlatform>(kScreen));
}

// The least a frame does: one 390x180 image stretched over 2340x1080, nearest pixel.
class BaselineCopy {
public:
    BaselineCopy() {
        _surface = SDL_CreateRGBSurfaceWithFormat(0, kScreen.x, kScreen.y, 32, SDL_PIXELFORMAT_ARGB8888);
        _renderer = SDL_CreateSoftwareRenderer(_surface);
        SDL_Surface* image = SDL_CreateRGBSurfaceWithFormat(0, kImage.x, kImage.y, 32, SDL_PIXELFORMAT_ARGB8888);
        for (int y = 0; y < kImage.y; ++y)
            for (int x = 0; x < kImage.x; ++x)
                static_cast<Uint32*>(image->pixels)[y * image->pitch / 4 + x] = 0xff000000u |
                                                                                ((x * 0x10203u) ^ (y * 0x30201u));
        _texture = SDL_CreateTextureFromSurface(_renderer, image);
        SDL_FreeSurface(image);
        SDL_SetTextureBlendMode(_texture, SDL_BLENDMODE_NONE);
        SDL_SetTextureScaleMode(_texture, SDL_ScaleModeNearest);
    }
    ~BaselineCopy() {
        SDL_DestroyTexture(_texture);
        SDL_DestroyRenderer(_renderer);
        SDL_FreeSurface(_surface);
    }
    void Frame() {
        SDL_RenderCopy(_renderer, _texture, nullptr, nullptr);
        SDL_RenderFlush(_renderer);
    }
    // Seconds per copy over `frames` copies.
    double Time(int frames) {
        Frame();
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < frames; ++i) Frame();
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / frames;
    }

private:
    SDL_Surface* _surface = nullptr;
    SDL_Renderer* _renderer = nullptr;
    SDL_Texture* _texture = nullptr;
};

void BM_Baseline_Copy390x180To2340x1080(benchmark::State& state) {
    BaselineCopy copy;
    const long long before = bench::Allocations();
    const long long sdlBefore = g_sdlAllocations.load();
    for (auto _ : state) copy.Frame();
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(bench::Allocations() - before), benchmark::Counter::kAvgIterations);
    state.counters["sdl_allocs/frame"] = benchmark::Counter(static_cast<double>(g_sdlAllocations.load() - sdlBefore),
                                                            benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_Baseline_Copy390x180To2340x1080)->Unit(benchmark::kMillisecond);

// `withUpdate`: the engine's frame (updates, particles, trails) as well as the drawing.
void RenderRoom(benchmark::State& state, bool withUpdate) {
    QuietLog quiet;
    // Destruction runs in reverse, so the renderer and the engine are gone before the asset folder
    // is deleted, and the log is restored last.
    ScratchAssets assets;
    auto engine = NewEngine();
    BuildRoom();
    eng::OffscreenRenderer renderer(kScreen);
    // Updates and draws even for the draw-only case, so the particles reach their steady number
    // and first-use allocations are over before counting starts.
    for (int i = 0; i < kWarmUpFrames; ++i) {
        engine->Frame(eng::Engine::kFixedStep);
        renderer.Draw(*engine);
    }
    const long long before = bench::Allocations();
    const long long sdlBefore = g_sdlAllocations.load();
    // Timed by hand as well, because the ratio below needs the seconds inside this function.
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        if (withUpdate) engine->Frame(eng::Engine::kFixedStep);
        renderer.Draw(*engine);
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double frames = static_cast<double>(state.iterations());
    state.counters["allocs/frame"] = static_cast<double>(bench::Allocations() - before) / frames;
    state.counters["sdl_allocs/frame"] = static_cast<double>(g_sdlAllocations.load() - sdlBefore) / frames;
    // The baseline measured right after, in the same run, for the ratio the target is set on.
    BaselineCopy copy;
    // Seconds per room frame over seconds per copy: 100 frames in 0.5 s are 5 ms each, and against
    // a copy of 2.5 ms that gives 2. The cap of 200 copies keeps long runs from repeating the
    // baseline as often as the frame.
    state.counters["x_baseline"] = seconds / frames / copy.Time(static_cast<int>(std::min(frames, 200.0)));
}

// Without updates each iteration redraws the scene as the warm-up left it, so this is the cost of
// drawing alone.
void BM_Render_Room40_Draw(benchmark::State& state) { RenderRoom(state, false); }
BENCHMARK(BM_Render_Room40_Draw)->Unit(benchmark::kMillisecond);

void BM_Render_Room40_FrameAndDraw(benchmark::State& state) { RenderRoom(state, true); }
BENCHMARK(BM_Render_Room40_FrameAndDraw)->Unit(benchmark::kMillisecond);

// The largest shipped room as the game builds it, upper floor and stairs included, under the
// pixel camera at the height that shows it whole.
void BM_Render_Forge12_Draw(benchmark::State& state) {
    QuietLog quiet;
    game::RegisterGameComponents();
    eng::Resources::SetRoot(TD_ASSET_DIR);
    eng::Services::Reset();
    auto engine = NewEngine();
    std::string error;
    game::Room* room = game::RoomBuilder::Build("levels/theme2/Forge12", nullptr, error);
    if (!room) {
        state.SkipWithError(error.c_str());
        return;
    }
    room->GetInteractables();
    auto* camera = Object("Main Camera", {5.0f, 6.0f, -10.0f})->AddComponent<eng::Camera>();
    camera->gameObject()->AddComponent<game::PixelCamera>()->referenceHeight = 540; // 12 rows of 32 pixels
    eng::OffscreenRenderer renderer(kScreen);
    for (int i = 0; i < kWarmUpFrames; ++i) {
        engine->Frame(eng::Engine::kFixedStep);
        renderer.Draw(*engine);
    }
    const long long before = bench::Allocations();
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) renderer.Draw(*engine);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double frames = static_cast<double>(state.iterations());
    state.counters["allocs/frame"] = static_cast<double>(bench::Allocations() - before) / frames;
    BaselineCopy copy;
    state.counters["x_baseline"] = seconds / frames / copy.Time(static_cast<int>(std::min(frames, 200.0)));
}
BENCHMARK(BM_Render_Forge12_Draw)->Unit(benchmark::kMillisecond);

} // namespace
