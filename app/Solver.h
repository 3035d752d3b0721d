#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Ref.h"
#include "game/grid/GameEnums.h"
#include "game/level/RoomState.h"

namespace eng {
class Engine;
class HeadlessPlatform;
} // namespace eng

namespace game {
class PlayerMovement;
class Room;
} // namespace game

namespace app {

struct SolveResult {
    enum class Outcome { Solved, Unsolvable, StateLimit, MemoryLimit, BadInput, ReplayMismatch };
    Outcome outcome = Outcome::BadInput;
    std::vector<game::Direction> swipes;
    // The figure's stop points: the start, then where each swipe left it (the last at the exit).
    std::vector<glm::vec3> stops;
    std::int64_t states = 0;
    int coins = 0; // coins the map holds
    double seconds = 0.0;
    std::string error;

    bool solved() const { return outcome == Outcome::Solved; }
};

// Breadth-first search over a room's rest states for the fewest swipes to the exit (with
// `allCoins`, to the exit with every coin taken). Each expansion restores a state, swipes, runs
// the room to rest and captures; a death is a dead end. A solution is then replayed from a
// freshly loaded map through the same path as `simulate`; a mismatch is an error.
class Solver {
public:
    Solver();
    ~Solver();

    // The room's frame step while searching; the replay always plays at the game's own step.
    void SetStep(float seconds) { _step = seconds; }

    // Searches the rules model when the room fits one, else the scene itself; either way the
    // solution is replayed through the scene. `maxBytes` bounds what the model's search holds.
    SolveResult Solve(const std::string& mapPath, bool allCoins, std::int64_t maxStates,
                      std::size_t maxBytes = kDefaultSearchBytes);
    static constexpr std::size_t kDefaultSearchBytes = std::size_t{1} << 30;
    // The scene's own search, state by state through restores (the model's proof and fallback).
    SolveResult SolveByScene(const std::string& mapPath, bool allCoins, std::int64_t maxStates);

    // Plays `swipes` on a fresh room as `simulate` would; true when every swipe matched `stops`
    // (when given), the figure never died, reached the exit on the last swipe, and took at least
    // `requiredCoins` coins. `error` says what differed; `walked` gets the stop points.
    static bool Replay(const std::string& mapPath, const std::vector<game::Direction>& swipes,
                       const std::vector<glm::vec3>* stops, int requiredCoins, std::vector<glm::vec3>* walked,
                       std::string& error);

    // For the benchmark: a room loaded and at rest, and one expansion from `state`.
    enum class Outcome { Rest, Dead, Exit, Stuck };
    bool Load(const std::string& mapPath, std::string& error);
    Outcome Expand(const game::RoomState& from, game::Direction direction, game::RoomState& to);
    // One swipe from wherever the room is, as in play: nothing restored first.
    Outcome Play(game::Direction direction);
    const game::RoomState& start() const { return _start; }
    game::Room* room() const { return _room.Get(); }
    game::PlayerMovement* figure() const { return _figure.Get(); }
    int coinsInMap() const { return _coinsInMap; }
    int coinsTaken() const;
    glm::vec3 FigurePosition() const;

private:
    Outcome RunToRest();

    eng::HeadlessPlatform* _platform = nullptr;
    std::unique_ptr<eng::Engine> _engine;
    eng::Ref<game::Room> _room;
    eng::Ref<game::PlayerMovement> _figure;
    game::RoomState _start;
    int _coinsInMap = 0;
    float _step = 1.0f / 60.0f;
};

} // namespace app
