/*
 * Points the data folder at a new scratch directory for the object's lifetime; the destructor
 * destroys the singletons first, while that folder is still set, then deletes it and puts the old
 * path back.
 */
#include "app/SolverSandbox.h"

#include <cstdlib>
#include <string>
#include <system_error>

#include "engine/storage/DataFolder.h"
#include "game/level/GameDataManager.h"
#include "game/services/AdvertiseManager.h"

namespace app {

namespace {

std::filesystem::path MakeScratch(const std::filesystem::path& under) {
    std::error_code error;
    if (!std::filesystem::is_directory(under, error)) return {};
    // mkdtemp writes the final name over the X's, so it needs a mutable string.
    std::string pattern = (under / "tumbledown-solve-XXXXXX").string();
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
