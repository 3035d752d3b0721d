#include "app/ModelCheck.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <unordered_map>

#include <fstream>

#include "app/ModelScene.h"
#include "app/RandomRoom.h"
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

// Plays `swipes` on both sides and prints each rest, for looking into a disagreement.
void TraceModel(const std::string& mapPath, const std::string& swipes) {
    std::string error;
    {
        // The same swipes played straight through, as a player would: no state restored.
        Solver play;
        ModelScene playBridge;
        if (play.Load(mapPath, error) && playBridge.Build(*play.room(), *play.figure(), error)) {
            model::State m = playBridge.model().start();
            for (char c : swipes) {
                const game::Direction d = c == 'U'   ? game::Direction::Up
                                          : c == 'R' ? game::Direction::Right
                                          : c == 'D' ? game::Direction::Down
                                                     : game::Direction::Left;
                model::State next;
                playBridge.model().Next(m, static_cast<model::Dir>(static_cast<int>(d)), next);
                const Solver::Outcome so = play.Play(d);
                model::Work want;
                playBridge.model().Unpack(next, want);
                model::State read;
                playBridge.model().Pack(playBridge.Read(*play.room(), *play.figure(), &want), read);
                std::printf("%c played %s %s\n", c, model::ToString(OutcomeOf(so)),
                            playBridge.model().Describe(read).c_str());
                m = next;
                if (so != Solver::Outcome::Rest) break;
            }
        }
    }
    Solver scene;
    if (!scene.Load(mapPath, error)) {
        std::printf("%s\n", error.c_str());
        return;
    }
    ModelScene bridge;
    if (!bridge.Build(*scene.room(), *scene.figure(), error)) {
        std::printf("%s\n", error.c_str());
        return;
    }
    const model::Room& rules = bridge.model();
    model::State m = rules.start();
    game::RoomState r = scene.start();
    std::printf("start %s\n", rules.Describe(m).c_str());
    for (char c : swipes) {
        const game::Direction d = c == 'U'   ? game::Direction::Up
                                  : c == 'R' ? game::Direction::Right
                                  : c == 'D' ? game::Direction::Down
                                             : game::Direction::Left;
        model::State next;
        const model::Outcome mo = rules.Next(m, static_cast<model::Dir>(static_cast<int>(d)), next);
        game::RoomState reached;
        const Solver::Outcome so = scene.Expand(r, d, reached);
        model::Work want;
        rules.Unpack(next, want);
        model::State read;
        rules.Pack(bridge.Read(*scene.room(), *scene.figure(), &want), read);
        std::printf("%c model %s %s\n  scene %s %s\n", c, model::ToString(mo), rules.Describe(next).c_str(),
                    model::ToString(OutcomeOf(so)), rules.Describe(read).c_str());
        m = next;
        r = reached;
        if (so != Solver::Outcome::Rest) break;
    }
}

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
    result.packedBytes = rules.packedBytes();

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
            if (modelOutcome == model::Outcome::Stuck) {
                ++result.leftTheRoom;
                continue;
            }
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
                               " differs\n  from:  " + rules.Describe(nodes[next].state) +
                               "\n  model: " + model::ToString(modelOutcome) + " " + rules.Describe(expected) +
                               "\n  scene: " + model::ToString(sceneOutcome) +
                               (sceneOutcome == model::Outcome::Rest ? " " + rules.Describe(read) : std::string());
                result.states = static_cast<std::int64_t>(nodes.size());
                result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
                return result;
            }
            if (modelOutcome != model::Outcome::Rest || seen.contains(expected)) continue;
            if (static_cast<std::int64_t>(nodes.size()) >= maxStates) {
                result.agreed = result.limited = true;
                result.states = static_cast<std::int64_t>(nodes.size());
                result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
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
            std::printf("agree %s: %lld states of %zu bytes, %lld swipes compared, %.1f s\n", map.c_str(),
                        static_cast<long long>(r.states), r.packedBytes, static_cast<long long>(r.comparisons),
                        r.seconds);
        } else {
            ++failed;
            std::printf("DIFFER %s\n", r.error.c_str());
        }
        std::fflush(stdout);
    }
    std::int64_t states = 0;
    std::int64_t left = 0;
    double seconds = 0.0;
    int refused = 0;
    for (int k = 0; k < options.random; ++k) {
        const std::uint32_t seed = options.seed + static_cast<std::uint32_t>(k);
        const nlohmann::json room = RandomRoom(seed);
        if (!options.writeRooms.empty()) {
            std::ofstream(options.writeRooms + "/room-" + std::to_string(seed) + ".tmj") << room.dump(1) << "\n";
            continue;
        }
        const std::string file = (sandbox.folder() / ("room-" + std::to_string(seed) + ".tmj")).string();
        std::ofstream(file) << room.dump();
        if (const char* trace = std::getenv("TD_MODEL_TRACE"); trace && options.random == 1) {
            TraceModel(file, trace);
            return 0;
        }
        const ModelCheckResult r = CheckModel(file, options.randomStates);
        states += r.states;
        left += r.leftTheRoom;
        seconds += r.seconds;
        if (std::getenv("TD_MODEL_CHECK_VERBOSE"))
            std::printf("seed %u: %lld states%s %s\n%s\n", seed, static_cast<long long>(r.states), r.limited ? "+" : "",
                        r.error.c_str(), room.dump().c_str());
        if (r.agreed) continue;
        // A room the game refuses to build is no disagreement.
        if (r.states == 0 && r.comparisons == 0 && r.error.find("differs") == std::string::npos &&
            r.error.find("reads differently") == std::string::npos) {
            ++refused;
            continue;
        }
        ++failed;
        std::printf("DIFFER in the random room of seed %u\n%s\n  map: %s\n", seed, r.error.c_str(),
                    room.dump().c_str());
        std::fflush(stdout);
    }
    if (options.random > 0 && options.writeRooms.empty())
        std::printf(
            "%d random rooms from seed %u: %lld states compared in %.1f s, %d not built, %d differ; "
            "%lld swipes sent the figure out of the room, not followed\n",
            options.random, options.seed, static_cast<long long>(states), seconds, refused, failed,
            static_cast<long long>(left));
    return failed == 0 ? 0 : 1;
}

} // namespace app
