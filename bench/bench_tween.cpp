/*
 * Times the tween manager's update over 1,000 transforms beside plain position writes to the same
 * number. Each benchmark builds its own engine and boxes outside the timed loop, then calls the
 * manager directly, so the rest of a frame is not counted. Items processed are passes times 1,000,
 * which makes the rates comparable per tween or write.
 */
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/tween/Tweens.h"

namespace {

constexpr int kCount = 1000;
constexpr float kStep = eng::Engine::kFixedStep;

struct Boxes {
    // Declared before the transforms so that it exists when the constructor body creates the
    // objects.
    eng::Engine engine{std::make_unique<eng::HeadlessPlatform>()};
    std::vector<eng::Transform*> transforms;
    Boxes() {
        for (int i = 0; i < kCount; ++i)
            transforms.push_back(eng::GameObject::Create("Box" + std::to_string(i))->transform());
    }
};

} // namespace

// What a tween pass costs beyond the writes themselves.
static void Baseline_1000DirectMixWrites(benchmark::State& state) {
    Boxes boxes;
    const glm::vec3 to{5, 3, 0};
    double elapsed = 0.0;
    for (auto _ : state) {
        elapsed += kStep;
        // The fraction of elapsed time is the position along a one-second move: 2.25 s gives 0.25.
        const float p = static_cast<float>(std::fmod(elapsed, 1.0));
        for (eng::Transform* t : boxes.transforms) t->SetLocalPosition(glm::mix(glm::vec3(0.0f), to, p));
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(Baseline_1000DirectMixWrites);

static void Tweens_1000LocalMoves_OneFrame(benchmark::State& state) {
    Boxes boxes;
    // Endless loops keep all 1,000 tweens running; one-second tweens would otherwise finish during
    // the measurement and leave later passes with less to do.
    for (eng::Transform* t : boxes.transforms) eng::DOLocalMove(t, {5, 3, 0}, 1.0f).SetLoops(-1, eng::LoopType::Yoyo);
    eng::TweenManager& tweens = boxes.engine.tweens();
    for (auto _ : state) {
        tweens.Update(kStep, kStep);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(Tweens_1000LocalMoves_OneFrame);

// A quarter each of moves, jumps, punches and value tweens with a callback.
static void Tweens_1000Mixed_OneFrame(benchmark::State& state) {
    Boxes boxes;
    float sink = 0.0f;
    for (int i = 0; i < kCount; ++i) {
        eng::Transform* t = boxes.transforms[i];
        eng::Tween tween;
        // 1,000 boxes give 250 of each kind; box 5, for example, has remainder 1 and jumps.
        switch (i % 4) {
        case 0: tween = eng::DOLocalMove(t, {5, 3, 0}, 1.0f); break;
        case 1: tween = eng::DOLocalJump(t, {2, 0, 0}, 1.0f, 2, 1.0f); break;
        case 2: tween = eng::DOPunchScale(t, glm::vec3(0.2f), 1.0f); break;
        case 3: tween = eng::DOFloat(0, 1, 1.0f, [&sink](float v) { sink += v; }); break;
        }
        tween.SetLoops(-1);
    }
    eng::TweenManager& tweens = boxes.engine.tweens();
    for (auto _ : state) {
        tweens.Update(kStep, kStep);
        benchmark::ClobberMemory();
    }
    // Uses the sum the callbacks build up, so the compiler cannot drop it as unused.
    benchmark::DoNotOptimize(sink);
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(Tweens_1000Mixed_OneFrame);

// Starting 1,000 tweens and sweeping them out again: states come from the pool.
static void Tweens_Start1000AndKill(benchmark::State& state) {
    Boxes boxes;
    eng::TweenManager& tweens = boxes.engine.tweens();
    for (auto _ : state) {
        for (eng::Transform* t : boxes.transforms) eng::DOLocalMove(t, {5, 3, 0}, 1.0f);
        // Inside the timed loop, so each pass starts with no tweens left from the one before.
        tweens.KillAll();
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(Tweens_Start1000AndKill);
