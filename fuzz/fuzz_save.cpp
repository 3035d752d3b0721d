// The save file and the preferences as the game finds them on start: read, judged, repaired.
#include <cstdint>
#include <filesystem>

#include "engine/storage/DataFolder.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/SaveFile.h"
#include "fuzz/FuzzSupport.h"
#include "game/level/GameDataManager.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Setup();
    const std::filesystem::path folder = eng::DataFolder::Path();
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    // The same bytes as both files: each reader meets every input.
    for (const char* name : {"SaveFile.json", "prefs.json"}) {
        std::filesystem::rename(fuzz::WriteScratch("input.json", data, size), folder / name);
    }
    eng::SaveFile::Reload();
    eng::PlayerPrefs::Reload();

    game::GameDataManager::DestroyInstance();
    game::GameDataManager& progress = game::GameDataManager::instance();
    (void)progress.GetCoinByLevel(progress.CurrentTheme(), progress.CurrentLevel());
    progress.FinishLevel(progress.CurrentTheme(), progress.CurrentLevel(), 1);
    progress.PassLevel(progress.CurrentLevel() + 1);
    (void)eng::PlayerPrefs::GetInt("Sound", 1);
    (void)eng::PlayerPrefs::GetString("Language", "");
    game::GameDataManager::DestroyInstance();
    return 0;
}
