#include "app/ModelCheck.h"

#include <chrono>
#include <cstdio>
#include <deque>
#include <unordered_map>

#include "app/ModelScene.h"
#include "app/Solver.h"
#include "app/SolverSandbox.h"
#include "game/level/Room.h"

namespace app {

namespace {

constexpr game::Direction kDirections[] = {game::Direction::Up, game::Direction::Right, game::Direction::Down,
                                           game::Direction::Left};

const char* Letter(game::Direction d) {
    switch (d) {
    case game::Direction::Up: return "U";
    case game::Direction::Down: return "D";
    case game::Direction::Left: return "L";
    default: return "R";
    }
}

model::Outcome OutcomeOf(Solver::Outcome o) {
    switch (o) {
    case Solver::Outcome::Rest: return model::Outcome::Rest;
    case Solver::Outcome::Dead: return model::Outcome::Dead;
    case Solver::Outcome::Exit: return model::Outcome::Exit;
    case Solver::Outcome::Stuck: return model::Outcome::Stuck;
    }
    return model::Outcome::Stuck;
}

} // namespace

ModelCheckResult CheckModel(const std::string& mapPath, std::int64_t maxStates) {
    const auto began = std::chrono::steady_clock::now();
    ModelCheckResult result;
    Solver scene;
    if (!scene.Load(mapPath, result.error)) return result;
    game::Room* room = scene.room();
    game::PlayerMovement* figure = scene.figure();
    ModelScene bridge;
    if (!bridge.Build(*room, *figure, result.error)) {
        result.error = mapPath + ": " + result.error;
        return result;
    }
    const model::Room& rules = bridge.model();

    struct Node {
        model::State state;
        game::RoomState scene;
        int parent;
        game::Direction direction;
    };
    std::deque<Node> nodes;
    std::unordered_map<model::State, int, model::StateHash> seen;
    nodes.push_back({rules.start(), scene.start(), -1, game::Direction::None});
    seen.emplace(rules.start(), 0);

    auto path = [&](int n) {
        std::string swipes;
        for (; n > 0; n = nodes[static_cast<size_t>(n)].parent)
            swipes.insert(0, std::string(Letter(nodes[static_cast<size_t>(n)].direction)));
        return swipes.empty() ? std::string("(the start)") : swipes;
    };

    // The scene's start must read as the model's start.
    {
        model::State read;
        rules.Pack(bridge.Read(*room, *figure, nullptr), read);
        if (!(read == rules.start())) {
            result.error = mapPath + ": the start reads differently\n  model: " + rules.Describe(rules.start()) +
                           "\n  scene: " + rules.Describe(read);
            return result;
        }
    }

    for (size_t next = 0; next < nodes.size(); ++next) {
        for (game::Direction d : kDirections) {
            model::State expected;
            const model::Outcome modelOutcome =
                rules.Next(nodes[next].state, static_cast<model::Dir>(static_cast<int>(d)), expected);
            game::RoomState reached;
            const model::Outcome sceneOutcome = OutcomeOf(scene.Expand(nodes[next].scene, d, reached));
            ++result.comparisons;
            model::State read{};
            bool same = modelOutcome == sceneOutcome;
            if (same && sceneOutcome == model::Outcome::Rest) {
                model::Work want;
                rules.Unpack(expected, want);
                rules.Pack(bridge.Read(*room, *scene.figure(), &want), read);
                same = read == expected;
            }
            if (!same) {
                result.error = mapPath + ": after " + path(static_cast<int>(next)) + " the swipe " + Letter(d) +
                               " differs\n  from:  " + rules.Describe(nodes[next].state) + "\n  model: " +
                               model::ToString(modelOutcome) + " " + rules.Describe(expected) + "\n  scene: " +
                               model::ToString(sceneOutcome) +
                               (sceneOutcome == model::Outcome::Rest ? " " + rules.Describe(read) : std::string());
                result.states = static_cast<std::int64_t>(nodes.size());
                result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
                return result;
            }
            if (modelOutcome != model::Outcome::Rest || seen.contains(expected)) continue;
            if (static_cast<std::int64_t>(nodes.size()) >= maxStates) {
                result.error = mapPath + ": more than " + std::to_string(maxStates) + " states";
                return result;
            }
            seen.emplace(expected, static_cast<int>(nodes.size()));
            nodes.push_back({expected, std::move(reached), static_cast<int>(next), d});
        }
    }
    result.agreed = true;
    result.states = static_cast<std::int64_t>(nodes.size());
    result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    return result;
}

int RunModelCheck(const ModelCheckOptions& options) {
    SolverSandbox sandbox;
    int failed = 0;
    for (const std::string& map : options.maps) {
        const ModelCheckResult r = CheckModel(map, options.maxStates);
        if (r.agreed) {
            std::printf("agree %s: %lld states, %lld swipes compared, %.1f s\n", map.c_str(),
                        static_cast<long long>(r.states), static_cast<long long>(r.comparisons), r.seconds);
        } else {
            ++failed;
            std::printf("DIFFER %s\n", r.error.c_str());
        }
        std::fflush(stdout);
    }
    return failed == 0 ? 0 : 1;
}

} // namespace app
