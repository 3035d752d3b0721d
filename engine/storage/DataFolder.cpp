/*
 * Decides which folder data files live in and counts its changes. Path() fixes the default on
 * first use unless Set() chose a folder before, and creates the folder on each call. Stores
 * compare Generation() with the value they last saw to learn that they must reopen.
 */
#include "engine/storage/DataFolder.h"

#include <cstdlib>
#include <optional>
#include <system_error>

#include "engine/core/Log.h"

namespace eng {

namespace {

struct State {
    std::optional<std::filesystem::path> path;
    std::uint64_t generation = 0;
};

State& GetState() {
    static State state;
    return state;
}

} // namespace

std::filesystem::path DataFolder::Path() {
    State& state = GetState();
    if (!state.path) state.path = DefaultPath();
    // Asked once per file opened, so making sure the folder still exists costs little.
    std::error_code ec;
    std::filesystem::create_directories(*state.path, ec);
    // Only logged: the path is returned anyway, and opening a file in it will fail at the caller.
    if (ec) ENG_LOG_ERROR("Data folder {} cannot be created: {}", state.path->string(), ec.message());
    return *state.path;
}

void DataFolder::Set(const std::filesystem::path& path) {
    const std::filesystem::path target = path.empty() ? DefaultPath() : path;
    State& state = GetState();
    // Setting the current folder again keeps the generation, so stores are not made to reopen.
    if (state.path && *state.path == target) return;
    ++state.generation;
    state.path = target;
}

std::filesystem::path DataFolder::DefaultPath() {
    // Relative values are ignored, as the XDG rules ask.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // "/data" gives /data/tumbledown, while "data" falls through to HOME.
    if (xdg && std::filesystem::path(xdg).is_absolute()) return std::filesystem::path(xdg) / "tumbledown";
    const char* home = std::getenv("HOME");
    if (home && *home) return std::filesystem::path(home) / ".local" / "share" / "tumbledown";
    ENG_LOG_WARN("Neither XDG_DATA_HOME nor HOME is set; keeping data in ./tumbledown-data");
    return "tumbledown-data";
}

std::uint64_t DataFolder::Generation() { return GetState().generation; }

} // namespace eng
