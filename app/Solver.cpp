#include "app/Solver.h"

#include <chrono>
#include <cmath>
#include <deque>
#include <new>
#include <unordered_map>

#include "app/ModelScene.h"
#include "app/Simulation.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "game/grid/InputController.h"
#include "game/grid/InputMgr.h"
#include "game/grid/PlayerMovement.h"
#include "game/level/Room.h"
#include "game/level/RoomBuilder.h"
#include "game/model/Search.h"
#include "game/objects/Coins.h"

namespace app {

namespace {

// As long as `simulate` waits for one swipe: any plan, a death's pause, a block's last hop.
constexpr float kMaxSecondsPerSwipe = 60.0f;

// Among equally short solutions this order helps decide which is returned, because the search
// stops at the first exit it meets.
constexpr game::Direction kDirections[] = {game::Direction::Up, game::Direction::Right, game::Direction::Down,
                                           game::Direction::Left};

// Stop points are cell centres; a hundredth of a cell tells a mismatch from float noise.
bool SamePoint(glm::vec3 a, glm::vec3 b) { return std::abs(a.x - b.x) < 0.01f && std::abs(a.y - b.y) < 0.01f; }

} // namespace

Solver::Solver() = default;

Solver::~Solver() {
    _room = nullptr;
    _figure = nullptr;
    _engine.reset();
}

bool Solver::Load(const std::string& mapPath, std::string& error) {
    _engine.reset();
    auto platform = std::make_unique<eng::HeadlessPlatform>();
    _platform = platform.get();
    _engine = std::make_unique<eng::Engine>(std::move(platform));
    eng::GameObject* input = eng::GameObject::Create("Input");
    input->AddComponent<game::InputController>();
    input->AddComponent<game::InputMgr>();

    game::Room* room = game::RoomBuilder::Build(mapPath, nullptr, error);
    if (!room) return false;
    _room = room;
    room->GetInteractables();
    const std::optional<game::RoomBuilder::Start> start = game::RoomBuilder::FindStart(*room);
    if (!start) {
        error = "map '" + mapPath + "' has no PlayerStart object and no entrance door with a walk-to point";
        return false;
    }
    _figure = game::RoomBuilder::SpawnFigure(*room, *start);
    if (!_figure) {
        error = "the player template 'player/Player' could not be built";
        return false;
    }
    std::vector<game::Coins*> coins;
    room->gameObject()->GetComponentsInChildren<game::Coins>(coins, true);
    _coinsInMap = static_cast<int>(coins.size());
    _engine->Frame(eng::Engine::kFixedStep); // the input gate opens, the figure takes its layer
    if (RunToRest() != Outcome::Rest) {
        error = "map '" + mapPath + "' never comes to rest before the first swipe";
        return false;
    }
    _start = room->CaptureState();
    return true;
}

int Solver::coinsTaken() const { return _room ? _room->coinsTaken() : 0; }

glm::vec3 Solver::FigurePosition() const {
    if (!_figure || !_room) return glm::vec3(0.0f);
    // In the room's frame: a figure gone through the exit rides the room's slide-out.
    return _figure->transform()->position() - _room->transform()->position();
}

// The checks come before the frame, so a room already at rest returns without advancing. Death is
// tested before the inactive figure, so a figure that is both counts as dead and not as gone
// through the exit. At the default step of 1/60 s the limit is about 3600 frames, after which the
// swipe is Stuck.
Solver::Outcome Solver::RunToRest() {
    game::Room* room = _room.Get();
    for (float t = 0.0f; t < kMaxSecondsPerSwipe; t += _step) {
        game::PlayerMovement* figure = _figure.Get();
        if (!room || !figure) return Outcome::Stuck;
        if (figure->IsDead()) return Outcome::Dead;
        if (!figure->gameObject()->activeSelf()) return Outcome::Exit;
        if (room->IsAtRest()) return Outcome::Rest;
        _engine->Frame(_step);
    }
    return Outcome::Stuck;
}

// Needs a successful Load first. `to` is written only when the outcome is Rest; after a death, an
// exit or a stuck swipe it keeps what it held.
Solver::Outcome Solver::Expand(const game::RoomState& from, game::Direction direction, game::RoomState& to) {
    _room->RestoreState(from);
    _platform->PressKey(Simulation::KeyFor(direction));
    // The restored room is at rest, so without this frame to take in the key RunToRest could
    // report Rest before the figure had moved.
    _engine->Frame(_step);
    const Outcome outcome = RunToRest();
    if (outcome == Outcome::Rest) to = _room->CaptureState();
    return outcome;
}

Solver::Outcome Solver::Play(game::Direction direction) {
    _platform->PressKey(Simulation::KeyFor(direction));
    _engine->Frame(_step);
    return RunToRest();
}

SolveResult Solver::Solve(const std::string& mapPath, bool allCoins, std::int64_t maxStates, std::size_t maxBytes) {
    const auto began = std::chrono::steady_clock::now();
    SolveResult result;
    if (!Load(mapPath, result.error)) {
        result.outcome = SolveResult::Outcome::BadInput;
        return result;
    }
    result.coins = _coinsInMap;
    ModelScene bridge;
    std::string why;
    if (!bridge.Build(*_room, *_figure, why)) {
        // A room the model cannot hold is searched through the scene, as before the model.
        _room = nullptr;
        _figure = nullptr;
        _engine.reset();
        return SolveByScene(mapPath, allCoins, maxStates);
    }
    _room = nullptr;
    _figure = nullptr;
    _engine.reset();
    const model::SearchResult found = model::Search(bridge.model(), allCoins, maxStates, maxBytes);
    result.states = found.states;
    switch (found.outcome) {
    case model::SearchResult::Outcome::Solved: {
        for (model::Dir d : found.swipes) result.swipes.push_back(static_cast<game::Direction>(static_cast<int>(d)));
        for (const model::SearchResult::Stop& stop : found.stops)
            result.stops.emplace_back(static_cast<float>(stop.x) + 0.5f, static_cast<float>(stop.y) + 0.5f, 0.0f);
        std::string error;
        if (Replay(mapPath, result.swipes, &result.stops, allCoins ? result.coins : 0, nullptr, error)) {
            result.outcome = SolveResult::Outcome::Solved;
        } else {
            result.outcome = SolveResult::Outcome::ReplayMismatch;
            result.error = "the solution did not replay: " + error;
        }
        break;
    }
    case model::SearchResult::Outcome::Unsolvable: result.outcome = SolveResult::Outcome::Unsolvable; break;
    case model::SearchResult::Outcome::StateLimit: result.outcome = SolveResult::Outcome::StateLimit; break;
    case model::SearchResult::Outcome::MemoryLimit: result.outcome = SolveResult::Outcome::MemoryLimit; break;
    }
    result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    return result;
}

SolveResult Solver::SolveByScene(const std::string& mapPath, bool allCoins, std::int64_t maxStates) {
    const auto began = std::chrono::steady_clock::now();
    SolveResult result;
    if (!Load(mapPath, result.error)) {
        result.outcome = SolveResult::Outcome::BadInput;
        return result;
    }
    result.coins = _coinsInMap;

    struct Node {
        game::RoomState state;
        int parent;
        game::Direction direction;
        glm::vec3 stop;
    };
    std::vector<Node> nodes;
    std::unordered_map<std::uint64_t, std::vector<int>> seen;
    nodes.push_back({_start, -1, game::Direction::None, FigurePosition()});
    seen[_start.Hash()].push_back(0);

    auto finish = [&](int last, glm::vec3 exitStop, game::Direction exitDirection) {
        std::vector<game::Direction> swipes{exitDirection};
        std::vector<glm::vec3> stops{exitStop};
        for (int n = last; n > 0; n = nodes[n].parent) {
            swipes.push_back(nodes[n].direction);
            stops.push_back(nodes[n].stop);
        }
        stops.push_back(nodes[0].stop);
        result.swipes.assign(swipes.rbegin(), swipes.rend());
        result.stops.assign(stops.rbegin(), stops.rend());
    };

    bool found = false;
    bool limited = false;
    bool outOfMemory = false;
    // Scene states are large: a big room can run out of memory long before its state limit.
    try {
        for (size_t next = 0; next < nodes.size() && !found && !limited; ++next) {
            for (game::Direction d : kDirections) {
                game::RoomState reached;
                const Outcome outcome = Expand(nodes[next].state, d, reached);
                if (outcome == Outcome::Exit && (!allCoins || coinsTaken() >= _coinsInMap)) {
                    finish(static_cast<int>(next), FigurePosition(), d);
                    found = true;
                    break;
                }
                if (outcome != Outcome::Rest) continue;
                std::vector<int>& same = seen[reached.Hash()];
                bool known = false;
                for (int index : same)
                    if (nodes[index].state == reached) known = true;
                if (known) continue;
                if (static_cast<std::int64_t>(nodes.size()) >= maxStates) {
                    limited = true;
                    break;
                }
                same.push_back(static_cast<int>(nodes.size()));
                nodes.push_back({std::move(reached), static_cast<int>(next), d, FigurePosition()});
            }
        }
    } catch (const std::bad_alloc&) {
        outOfMemory = true;
    }
    result.states = static_cast<std::int64_t>(nodes.size());
    nodes.clear();
    _room = nullptr;
    _figure = nullptr;
    _engine.reset();

    if (found) {
        std::string error;
        if (Replay(mapPath, result.swipes, &result.stops, allCoins ? result.coins : 0, nullptr, error)) {
            result.outcome = SolveResult::Outcome::Solved;
        } else {
            result.outcome = SolveResult::Outcome::ReplayMismatch;
            result.error = "the solution did not replay: " + error;
        }
    } else {
        result.outcome = outOfMemory ? SolveResult::Outcome::MemoryLimit
                         : limited   ? SolveResult::Outcome::StateLimit
                                     : SolveResult::Outcome::Unsolvable;
    }
    result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    return result;
}

// Compares the figure after each swipe with `stops`, which holds one point more than `swipes`:
// after swipe 1 it must be at stops[1]. A null `stops` skips the position checks but not those for
// death, exit and coins.
bool Solver::Replay(const std::string& mapPath, const std::vector<game::Direction>& swipes,
                    const std::vector<glm::vec3>* stops, int requiredCoins, std::vector<glm::vec3>* walked,
                    std::string& error) {
    Simulation simulation;
    if (!simulation.Load(mapPath, error)) return false;
    std::vector<glm::vec3> points;
    auto here = [&] { return simulation.player() ? simulation.player()->transform()->position() : glm::vec3(0.0f); };
    points.push_back(here());
    if (stops && !stops->empty() && !SamePoint(points.front(), stops->front())) {
        error = "the walk does not begin where the figure starts";
        return false;
    }
    for (size_t i = 0; i < swipes.size(); ++i) {
        // Checked before each swipe, so a list that goes on past the exit fails: with five swipes
        // and the exit on the third, the error names swipe 4.
        if (simulation.Summary()["exitReached"].get<bool>()) {
            error = "the exit was reached before swipe " + std::to_string(i + 1);
            return false;
        }
        simulation.Swipe(swipes[i]);
        points.push_back(here());
        if (simulation.Summary()["deaths"].get<int>() > 0) {
            error = "the figure died on swipe " + std::to_string(i + 1);
            return false;
        }
        // After the last swipe the figure has left with its room: its stop is the exit's.
        const bool last = i + 1 == swipes.size();
        // The given end point replaces the measured one, so it is never compared here; a caller
        // that cares where the walk ends must check that itself.
        if (last && stops && stops->size() == swipes.size() + 1) points.back() = stops->back();
        if (stops && !last && i + 1 < stops->size() && !SamePoint(points.back(), (*stops)[i + 1])) {
            const glm::vec3 want = (*stops)[i + 1];
            error = "swipe " + std::to_string(i + 1) + " stopped at (" + std::to_string(points.back().x) + ", " +
                    std::to_string(points.back().y) + "), not at (" + std::to_string(want.x) + ", " +
                    std::to_string(want.y) + ")";
            return false;
        }
    }
    const nlohmann::ordered_json summary = simulation.Summary();
    if (!summary["exitReached"].get<bool>()) {
        error = "the figure did not reach the exit";
        return false;
    }
    if (const int taken = summary["coins"].get<int>(); taken < requiredCoins) {
        error = "the figure took " + std::to_string(taken) + " of " + std::to_string(requiredCoins) + " coins";
        return false;
    }
    // Filled only on success; a failed replay leaves the caller's vector as it was.
    if (walked) *walked = std::move(points);
    return true;
}

} // namespace app
