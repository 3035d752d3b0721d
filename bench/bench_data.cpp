// Instantiating a 50-object template beside building the same tree by hand, in one run.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/data/Blueprint.h"
#include "engine/data/ComponentFactory.h"
#include "engine/data/FieldVisitor.h"
#include "engine/data/Template.h"
#include "engine/platform/headless/HeadlessPlatform.h"

namespace {

using eng::GameObject;
using nlohmann::json;

// Covers a float, an int, a vector and a reference to an object, so a template has both plain
// values to set and a link to resolve.
class Mover : public eng::Component {
    ENG_COMPONENT(Mover)
public:
    float speed = 0.0f;
    int steps = 0;
    glm::vec3 direction{0.0f};
    eng::Ref<GameObject> target;
    void Reflect(eng::FieldVisitor& f) override {
        f("speed", speed);
        f("steps", steps);
        f("direction", direction);
        f("target", target);
    }
};

// Adds a string, a bool and a reference to a component, where Mover's reference is to a whole
// object.
class Tag : public eng::Component {
    ENG_COMPONENT(Tag)
public:
    std::string label;
    bool on = false;
    eng::Ref<Mover> mover;
    void Reflect(eng::FieldVisitor& f) override {
        f("label", label);
        f("on", on);
        f("mover", mover);
    }
};

constexpr int kGroups = 7;
constexpr int kPerGroup = 6; // 1 root + 7 groups + 42 leaves = 50 objects, 100 components

// "G3", built by appending: GCC 12 warns falsely about "G" + std::string.
std::string Numbered(const char* prefix, int n) {
    std::string name(prefix);
    name += std::to_string(n);
    return name;
}

json Components(const std::string& label, const std::string& target) {
    return json::array(
        {{{"type", "Mover"}, {"fields", {{"speed", 2.5}, {"steps", 3}, {"direction", {1, 0, 0}}, {"target", target}}}},
         {{"type", "Tag"}, {"fields", {{"label", label}, {"on", true}, {"mover", ":Mover"}}}}});
}

json FiftyObjects() {
    json root = {{"name", "Root"}, {"components", Components("root", "G0")}, {"children", json::array()}};
    for (int g = 0; g < kGroups; ++g) {
        const std::string group = Numbered("G", g);
        json node = {{"name", group},
                     {"transform", {{"position", {g, 0}}}},
                     {"components", Components(group, group + "/L0")},
                     {"children", json::array()}};
        for (int l = 0; l < kPerGroup; ++l)
            node["children"].push_back({{"name", Numbered("L", l)},
                                        {"transform", {{"position", {0, l}}}},
                                        {"components", Components("leaf", ".")}});
        // The group is complete by now, so its whole subtree is moved in rather than copied.
        root["children"].push_back(std::move(node));
    }
    return root;
}

// Sets the same values as Components does in JSON. Change both together, or the benchmarks stop
// comparing equal trees.
void AddByHand(GameObject* go, GameObject* root, const std::string& label, GameObject* target) {
    auto* mover = go->AddComponent<Mover>();
    mover->speed = 2.5f;
    mover->steps = 3;
    mover->direction = {1.0f, 0.0f, 0.0f};
    mover->target = target;
    auto* tag = go->AddComponent<Tag>();
    tag->label = label;
    tag->on = true;
    tag->mover = root->GetComponent<Mover>();
}

GameObject* BuildByHand() {
    GameObject* root = nullptr;
    {
        // The guard's block closes before ActivateTree is called, so the tree is activated with
        // all its objects, components and references in place.
        eng::Engine::DeferAwake defer;
        root = GameObject::Create("Root");
        std::vector<GameObject*> groups;
        for (int g = 0; g < kGroups; ++g) {
            GameObject* group = GameObject::Create(Numbered("G", g), root->transform());
            group->transform()->SetLocalPosition({float(g), 0.0f, 0.0f});
            groups.push_back(group);
        }
        // The root's turn comes after the groups exist, because its target is the first of them,
        // and before any other object gets components, because each Tag looks up the root's Mover.
        AddByHand(root, root, "root", groups[0]);
        for (int g = 0; g < kGroups; ++g) {
            std::vector<GameObject*> leaves;
            for (int l = 0; l < kPerGroup; ++l) {
                GameObject* leaf = GameObject::Create(Numbered("L", l), groups[g]->transform());
                leaf->transform()->SetLocalPosition({0.0f, float(l), 0.0f});
                leaves.push_back(leaf);
            }
            // Leaves are created before their group gets its components, since the group's target
            // is its first leaf.
            AddByHand(groups[g], root, groups[g]->Name(), leaves[0]);
            for (GameObject* leaf : leaves) AddByHand(leaf, root, "leaf", root);
        }
    }
    eng::Engine::Current().ActivateTree(*root);
    return root;
}

// The engine is declared first, so it is built before the blueprint and destroyed after it. Both
// component types are registered before the template that names them is parsed.
struct Setup {
    Setup() : engine(std::make_unique<eng::HeadlessPlatform>()) {
        eng::Log::SetLevel(eng::LogLevel::Warn);
        eng::ComponentFactory::Register<Mover>();
        eng::ComponentFactory::Register<Tag>();
        std::string error;
        blueprint = eng::Blueprint::ParseTemplate(FiftyObjects(), "bench.json", error);
    }
    eng::Engine engine;
    std::shared_ptr<eng::Blueprint> blueprint;
};

// Destroyed trees leave slots that only a frame compacts; give it one now and then, untimed.
template <class Build>
void Run(benchmark::State& state, Setup& setup, Build build) {
    int n = 0;
    for (auto _ : state) {
        GameObject* root = build();
        benchmark::DoNotOptimize(root);
        // Destruction is timed along with building, so each figure is for the pair, in all the
        // benchmarks that go through Run.
        setup.engine.DestroyImmediate(root);
        // By then 512 trees, or 25,600 objects, have come and gone. Pausing the timer has a cost
        // of its own, which is spread over the same 512 rounds.
        if (++n % 512 == 0) {
            state.PauseTiming();
            setup.engine.Frame(0.0f);
            state.ResumeTiming();
        }
    }
    // kIsRate divides by the elapsed time: 1,000 rounds in 0.01 s give 50,000 objects, or 5
    // million a second. The 50 is the tree's size and has to follow kGroups and kPerGroup.
    state.counters["objects/s"] = benchmark::Counter(double(state.iterations()) * 50, benchmark::Counter::kIsRate);
}

void BM_Baseline_ByHand50(benchmark::State& state) {
    Setup setup;
    Run(state, setup, [] { return BuildByHand(); });
}
BENCHMARK(BM_Baseline_ByHand50);

void BM_InstantiateTemplate50(benchmark::State& state) {
    Setup setup;
    Run(state, setup, [&] { return eng::Instantiate(*setup.blueprint); });
}
BENCHMARK(BM_InstantiateTemplate50);

void BM_Clone50(benchmark::State& state) {
    Setup setup;
    // Made once, outside the timed loop, and never handed to DestroyImmediate here, so every round
    // copies the same live tree.
    GameObject* original = eng::Instantiate(*setup.blueprint);
    Run(state, setup, [&] { return eng::Instantiate(original); });
}
BENCHMARK(BM_Clone50);

void BM_ParseBlueprint50(benchmark::State& state) {
    // The JSON is built once before the loop, so the time is that of ParseTemplate and of
    // releasing its result, without building the input.
    const json file = FiftyObjects();
    for (auto _ : state) {
        std::string error;
        benchmark::DoNotOptimize(eng::Blueprint::ParseTemplate(file, "bench.json", error));
    }
}
BENCHMARK(BM_ParseBlueprint50);

} // namespace
