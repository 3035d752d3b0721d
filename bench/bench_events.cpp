// The event bus's delivery beside the plainest alternative: three direct std::function calls.
#include <benchmark/benchmark.h>

#include <functional>
#include <vector>

#include "engine/core/Object.h"
#include "game/core/EventManager.h"

using game::EventDefineEnum;
using game::EventManager;

namespace {

// The handlers do next to no work, so the measured time is mostly the cost of reaching them.
class Counter : public eng::Object {
public:
    void OnGainCoin() { ++count; }
    void OnLoadGameByLevel(int levelIndex, bool isFirstLevel) { count += levelIndex + (isFirstLevel ? 1 : 0); }
    int count = 0;
};

void BM_TriggerEvent_ThreeListeners(benchmark::State& state) {
    // Google Benchmark may run this function several times to settle on an iteration count, so
    // each run drops the bus first and registers its three listeners afresh.
    EventManager::DestroyInstance();
    Counter listeners[3];
    for (Counter& c : listeners)
        EventManager::instance().AddEventListener(EventDefineEnum::GainCoin, &c, &Counter::OnGainCoin);
    // Fetched once, so the timed loop does not include the instance lookup.
    EventManager& bus = EventManager::instance();
    for (auto _ : state) {
        bus.TriggerEvent(EventDefineEnum::GainCoin);
        // Makes the compiler treat the counts as observed, so it must write them in each
        // iteration.
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(listeners[0].count);
    // The listeners live on this stack frame, so the bus goes before they do.
    EventManager::DestroyInstance();
}
BENCHMARK(BM_TriggerEvent_ThreeListeners);

void BM_TriggerEvent_TwoArguments_ThreeListeners(benchmark::State& state) {
    EventManager::DestroyInstance();
    Counter listeners[3];
    for (Counter& c : listeners)
        EventManager::instance().AddEventListener(EventDefineEnum::LoadGameByLevel, &c, &Counter::OnLoadGameByLevel);
    EventManager& bus = EventManager::instance();
    int level = 0;
    for (auto _ : state) {
        bus.TriggerEvent(EventDefineEnum::LoadGameByLevel, level, true);
        benchmark::ClobberMemory();
        // Keeps the level within 0 to 63: 63 + 1 is 64, and 64 & 63 is 0.
        level = (level + 1) & 63;
    }
    benchmark::DoNotOptimize(listeners[0].count);
    EventManager::DestroyInstance();
}
BENCHMARK(BM_TriggerEvent_TwoArguments_ThreeListeners);

// Baseline: the same three handlers called straight through std::function.
void BM_DirectStdFunction_Three(benchmark::State& state) {
    Counter listeners[3];
    std::vector<std::function<void()>> calls;
    // The capture refers to the array element, not to a loop copy, so it stays valid after this
    // loop ends.
    for (Counter& c : listeners) calls.emplace_back([&c] { c.OnGainCoin(); });
    for (auto _ : state) {
        for (auto& call : calls) call();
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(listeners[0].count);
}
BENCHMARK(BM_DirectStdFunction_Three);

} // namespace
