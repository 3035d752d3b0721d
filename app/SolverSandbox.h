#pragma once

#include <filesystem>

namespace app {

// A search dies and finishes levels thousands of times, and the game saves progress and records
// analytics on each as it does in play. The sandbox gives those writes a scratch data folder,
// away from the player's own and in memory where the system has one (every save is synced), and
// drops what the game's singletons learnt from it when it ends, giving the caller its folder back.
// A folder left by a search that was killed is removed by the next sandbox.
class SolverSandbox {
public:
    SolverSandbox();
    ~SolverSandbox();
    SolverSandbox(const SolverSandbox&) = delete;
    SolverSandbox& operator=(const SolverSandbox&) = delete;

    const std::filesystem::path& folder() const { return _folder; }

private:
    std::filesystem::path _folder;
    std::filesystem::path _previous;
};

} // namespace app
