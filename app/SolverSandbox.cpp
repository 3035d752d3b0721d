#include "app/SolverSandbox.h"

#include <cerrno>
#include <cstdlib>
#include <string>
#include <string_view>
#include <system_error>

#include <signal.h>
#include <unistd.h>

#include "engine/storage/DataFolder.h"
#include "game/level/GameDataManager.h"
#include "game/services/AdvertiseManager.h"

namespace app {

namespace {

constexpr std::string_view kPrefix = "tumbledown-solve-";

// A search that was killed could not remove its folder; the next one does. The folder's name
// carries its search's process: "tumbledown-solve-<pid>-XXXXXX".
void SweepAbandoned(const std::filesystem::path& under) {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(under, error)) {
        const std::string name = entry.path().filename().string();
        if (!name.starts_with(kPrefix)) continue;
        const char* digits = name.c_str() + kPrefix.size();
        char* end = nullptr;
        const long pid = std::strtol(digits, &end, 10);
        if (end == digits || *end != '-' || pid <= 0) continue;
        if (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;
        std::error_code ignored;
        std::filesystem::remove_all(entry.path(), ignored);
    }
}

std::filesystem::path MakeScratch(const std::filesystem::path& under) {
    std::error_code error;
    if (!std::filesystem::is_directory(under, error)) return {};
    SweepAbandoned(under);
    std::string pattern = (under / (std::string(kPrefix) + std::to_string(::getpid()) + "-XXXXXX")).string();
    if (const char* made = mkdtemp(pattern.data())) return made;
    return {};
}

} // namespace

SolverSandbox::SolverSandbox() : _previous(eng::DataFolder::Path()) {
    _folder = MakeScratch("/dev/shm");
    if (_folder.empty()) {
        std::error_code error;
        _folder = MakeScratch(std::filesystem::temp_directory_path(error));
    }
    eng::DataFolder::Set(_folder);
}

SolverSandbox::~SolverSandbox() {
    game::AdvertiseManager::DestroyInstance();
    game::GameDataManager::DestroyInstance();
    if (!_folder.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(_folder, ignored);
    }
    eng::DataFolder::Set(_previous);
}

} // namespace app
