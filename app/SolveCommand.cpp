#include "app/SolveCommand.h"

#include <cmath>
#include <cstdio>
#include <fstream>

#include <nlohmann/json.hpp>

#include "app/Solver.h"
#include "app/SolverSandbox.h"
#include "game/grid/GameEnumNames.h"
#include "game/level/HintDataGenerator.h"

namespace app {

namespace {

// The default takes None as well as Right, so callers must pass one of the four real directions.
const char* Letter(game::Direction d) {
    switch (d) {
    case game::Direction::Up: return "U";
    case game::Direction::Down: return "D";
    case game::Direction::Left: return "L";
    default: return "R";
    }
}

// Up, Right, Right becomes "U,R,R"; no swipes give an empty string.
std::string SwipeList(const std::vector<game::Direction>& swipes) {
    std::string text;
    for (game::Direction d : swipes) {
        if (!text.empty()) text += ",";
        text += Letter(d);
    }
    return text;
}

bool WriteHint(const std::string& file, const std::vector<glm::vec3>& stops, std::string& error) {
    game::HintDataGenerator hint;
    hint.UpdateHintPosition(stops);
    std::ofstream out(file, std::ios::trunc);
    if (out) out << hint.ToJson().dump() << "\n";
    if (!out) error = "cannot write the hint file '" + file + "'";
    return static_cast<bool>(out);
}

} // namespace

int RunSolve(const SolveOptions& options) {
    if (options.maxStates < 1) {
        std::fprintf(stderr, "solve: --max-states must be at least 1\n");
        return 2;
    }
    SolveResult result;
    {
        SolverSandbox sandbox;
        Solver solver;
        result = solver.Solve(options.map, options.coins, options.maxStates);
    }

    if (result.outcome == SolveResult::Outcome::BadInput || result.outcome == SolveResult::Outcome::ReplayMismatch) {
        std::fprintf(stderr, "solve: %s\n", result.error.c_str());
        return 2;
    }
    if (result.solved() && !options.writeHint.empty()) {
        std::string error;
        if (!WriteHint(options.writeHint, result.stops, error)) {
            std::fprintf(stderr, "solve: %s\n", error.c_str());
            return 2;
        }
    }
    if (options.json) {
        nlohmann::ordered_json line = {{"solved", result.solved()}};
        if (result.solved()) {
            line["par"] = result.swipes.size();
            line["swipes"] = SwipeList(result.swipes);
        } else {
            line["reason"] = result.outcome == SolveResult::Outcome::StateLimit    ? "state limit"
                             : result.outcome == SolveResult::Outcome::MemoryLimit ? "memory limit"
                                                                                   : "unsolvable";
        }
        line["states"] = result.states;
        line["seconds"] = std::round(result.seconds * 1000.0) / 1000.0;
        std::printf("%s\n", line.dump().c_str());
    } else if (result.solved()) {
        std::printf("solved%s in %zu swipes: %s\n%lld states explored in %.3f s\n",
                    options.coins ? " with every coin" : "", result.swipes.size(), SwipeList(result.swipes).c_str(),
                    static_cast<long long>(result.states), result.seconds);
    } else {
        std::printf("%s after %lld states in %.3f s\n",
                    result.outcome == SolveResult::Outcome::StateLimit    ? "state limit reached"
                    : result.outcome == SolveResult::Outcome::MemoryLimit ? "memory limit reached"
                                                                          : "unsolvable",
                    static_cast<long long>(result.states), result.seconds);
    }
    return result.solved() ? 0 : 1;
}

} // namespace app
