// Saves progress and preferences round after round until it is killed; the crash-safety test
// kills it at random moments. Round n writes the save file, then the preferences, then "n\n" to
// file descriptor 3, so the test knows which round was complete.
#include <cstdio>
#include <exception>
#include <string>

#include <unistd.h>

#include "engine/storage/DataFolder.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/SaveFile.h"
#include "tests/tools/SaveChurnContent.h"

static int Run(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: save_churn <data folder>\n");
        return 2;
    }
    eng::DataFolder::Set(argv[1]);
    // Goes on from what the last run left, as the game does.
    for (int n = eng::SaveFile::LoadInt("CurrentLevel", 0) + 1;; ++n) {
        const nlohmann::json save = save_churn::SaveContent(n);
        eng::SaveFile::SaveAll(eng::SaveFile::Batch()
                                   .Int("CurrentLevel", save["CurrentLevel"])
                                   .Int("CurrentTheme", save["CurrentTheme"])
                                   .Int("MaxReachedLevel", save["MaxReachedLevel"])
                                   .Int("TotalCoins", save["TotalCoins"])
                                   .String("CoinsInLevel", save["CoinsInLevel"])
                                   .Bool("TouristUser", save["TouristUser"]));
        const nlohmann::json prefs = save_churn::PrefsContent(n);
        eng::PlayerPrefs::SetInt("Churn", prefs["Churn"]);
        eng::PlayerPrefs::SetString("Pad", prefs["Pad"]);
        eng::PlayerPrefs::Save();
        const std::string done = std::to_string(n) + "\n";
        if (::write(3, done.data(), done.size()) != static_cast<ssize_t>(done.size())) return 1;
    }
}

// An exception that nothing handled ends the program with its message rather than an abort.
int main(int argc, char** argv) {
    try {
        return Run(argc, argv);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "save_churn: %s\n", e.what());
        return 1;
    }
}
