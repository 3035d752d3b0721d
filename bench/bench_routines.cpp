// 1,000 routines resumed in one frame, beside the same frame with 1,000 components that only
// update, so the cost of the scheduler itself shows.
#include <memory>

#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "engine/platform/headless/HeadlessPlatform.h"

namespace {

// Both counting paths do the same increment, so the two benchmarks differ in how the engine
// reaches it, not in the work done.
class Ticker : public eng::Component {
    ENG_COMPONENT(Ticker)
public:
    int ticks = 0;
    void Update(float) override { ++ticks; }
    eng::Routine EveryFrame() {
        for (;;) {
            // Suspends before the first increment, so starting the routine counts nothing. The
            // endless loop keeps it waiting for another frame after each tick.
            co_await eng::NextFrame{};
            ++ticks;
        }
    }
};

void BM_Frame_1000UpdatingComponents(benchmark::State& state) {
    eng::Engine engine(std::make_unique<eng::HeadlessPlatform>());
    for (int i = 0; i < 1000; ++i) eng::GameObject::Create("T")->AddComponent<Ticker>();
    // One frame runs before the clock, so work done only on the first frame stays out of the
    // timing.
    engine.Frame(eng::Engine::kFixedStep);
    for (auto _ : state) engine.Frame(eng::Engine::kFixedStep);
}
BENCHMARK(BM_Frame_1000UpdatingComponents);

void BM_Frame_1000RoutinesResumed(benchmark::State& state) {
    eng::Engine engine(std::make_unique<eng::HeadlessPlatform>());
    for (int i = 0; i < 1000; ++i) {
        auto* t = eng::GameObject::Create("T")->AddComponent<Ticker>();
        t->SetEnabled(false); // no Update: only the routine runs
        t->StartRoutine(t->EveryFrame());
    }
    engine.Frame(eng::Engine::kFixedStep);
    for (auto _ : state) engine.Frame(eng::Engine::kFixedStep);
    state.counters["routines"] = engine.routines().Count();
}
BENCHMARK(BM_Frame_1000RoutinesResumed);

// The frame with no objects created: subtract it from the other two to get the cost of their 1,000
// components or routines.
void BM_Frame_Empty(benchmark::State& state) {
    eng::Engine engine(std::make_unique<eng::HeadlessPlatform>());
    for (auto _ : state) engine.Frame(eng::Engine::kFixedStep);
}
BENCHMARK(BM_Frame_Empty);

} // namespace
