#include "app/PlayCommand.h"

#include <cstdint>
#include <cstdio>
#include <sstream>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/DataDirOption.h"
#include "app/GameSession.h"
#include "engine/data/JsonUtil.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/DataFolderStore.h"

namespace app {

namespace {

std::vector<std::string> SplitScript(const std::string& script) {
    std::vector<std::string> steps;
    std::stringstream in(script);
    std::string step;
    // "R,,D" gives two steps, as empty parts are dropped. Spaces are kept, so " D" is an unknown
    // step.
    while (std::getline(in, step, ','))
        if (!step.empty()) steps.push_back(step);
    return steps;
}

// The save file as it lies on disk, read as the game reads it; null when there is none or it is
// refused (not a regular file, too large, not JSON, nested too deep).
nlohmann::json SavedProgress() {
    const auto file = eng::DataFolder::Path() / "SaveFile.json";
    std::string text;
    std::string error;
    if (eng::ReadRegularFile(file, eng::kMaxSaveBytes, text, error, file.string()) != eng::FileReadResult::Ok)
        return nullptr;
    nlohmann::json progress;
    if (!eng::ParseJson(text, progress, error, file.string())) return nullptr;
    return progress;
}

} // namespace

int RunPlay(const PlayOptions& options) {
    if (!options.headless) {
        std::fprintf(stderr,
                     "play: scripts play headless: add --headless (to play in a window, run without a command)\n");
        return 2;
    }
    if (EmptyDataDir("play", options.dataDir)) return 2;
    if (options.dataDir) eng::DataFolder::Set(*options.dataDir);
    const std::vector<std::string> steps = SplitScript(options.script);

    const std::uint64_t failedBefore = eng::DataFolderStore::FailedSaves();
    int code = 0;
    int taken = 0;
    {
        GameSession session(options.size);
        std::string error;
        if (!session.Start(error)) {
            std::fprintf(stderr, "play: %s\n", error.c_str());
            return 2;
        }
        for (const std::string& step : steps) {
            if (!session.Step(step, error)) {
                std::fprintf(stderr, "play: step %d '%s': %s\n", taken + 1, step.c_str(), error.c_str());
                code = 2;
                break;
            }
            ++taken;
            // Each line as soon as it is known: a reader follows the play as it goes.
            std::printf("%s\n", session.Report(taken, step).dump().c_str());
            std::fflush(stdout);
            if (session.Quit()) break;
        }
    }
    // The session has ended, and with it the last save.
    const bool saved = eng::DataFolderStore::FailedSaves() == failedBefore;
    const nlohmann::ordered_json summary = {
        {"done", code == 0}, {"steps", taken}, {"saved", saved}, {"progress", SavedProgress()}};
    std::printf("%s\n", summary.dump().c_str());
    if (code == 0 && !saved) code = 3;
    return code;
}

} // namespace app
