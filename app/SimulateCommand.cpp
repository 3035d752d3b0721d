#include "app/SimulateCommand.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <vector>

#include "app/DataDirOption.h"
#include "app/Simulation.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/DataFolderStore.h"
#include "game/level/GameDataManager.h"
#include "game/services/AdNetworkManager.h"
#include "game/services/AdvertiseManager.h"

namespace app {

namespace {

bool ParseSwipes(const std::string& text, std::vector<game::Direction>& out, std::string& error) {
    std::stringstream in(text);
    std::string part;
    while (std::getline(in, part, ',')) {
        if (part == "U")
            out.push_back(game::Direction::Up);
        else if (part == "D")
            out.push_back(game::Direction::Down);
        else if (part == "L")
            out.push_back(game::Direction::Left);
        else if (part == "R")
            out.push_back(game::Direction::Right);
        else {
            error = "unknown swipe '" + part + "': use U, D, L or R, separated by commas";
            return false;
        }
    }
    return true;
}

void PrintLine(const nlohmann::ordered_json& line, bool json) {
    if (json) {
        std::printf("%s\n", line.dump().c_str());
        return;
    }
    // Only the summary has the key "done", so its presence tells the two kinds of line apart. The
    // caller must have set "saved" by then, as reading a missing key of a const JSON object is not
    // allowed.
    if (line.contains("done")) {
        std::printf("%d swipes, %d deaths, %d coins%s\n", line["swipes"].get<int>(), line["deaths"].get<int>(),
                    line["coins"].get<int>(), line["saved"].get<bool>() ? "" : "; progress NOT saved");
        return;
    }
    const auto& steps = line["steps"];
    std::printf("swipe %d %s: %zu steps", line["swipe"].get<int>(), line["direction"].get<std::string>().c_str(),
                steps.size());
    // Shows the state of the last step only; the guard is needed because back() on an empty array
    // is undefined.
    if (!steps.empty()) std::printf(", ends %s", steps.back()["state"].get<std::string>().c_str());
    if (!line["player"].is_null())
        std::printf(", figure at cell (%d, %d) on floor %d", line["player"]["cell"][0].get<int>(),
                    line["player"]["cell"][1].get<int>(), line["player"]["floor"].get<int>());
    std::printf("\n");
}

} // namespace

int RunSimulate(const SimulateOptions& options) {
    if (EmptyDataDir("simulate", options.dataDir)) return 2;
    std::vector<game::Direction> swipes;
    std::string error;
    if (!ParseSwipes(options.swipes, swipes, error)) {
        std::fprintf(stderr, "simulate: %s\n", error.c_str());
        return 2;
    }

    // Deaths and counters go to the save file: keep them away from the player's own.
    std::filesystem::path scratch;
    if (!options.dataDir) {
        char pattern[] = "/tmp/tumbledown-simulate-XXXXXX";
        if (const char* made = mkdtemp(pattern)) scratch = made;
        eng::DataFolder::Set(scratch);
    } else {
        eng::DataFolder::Set(*options.dataDir);
    }

    const std::uint64_t failedBefore = eng::DataFolderStore::FailedSaves();
    int code = 0;
    nlohmann::ordered_json summary;
    {
        Simulation simulation;
        if (!simulation.Load(options.map, error)) {
            std::fprintf(stderr, "simulate: %s\n", error.c_str());
            code = 2;
        } else {
            for (game::Direction d : swipes) PrintLine(simulation.Swipe(d), options.json);
            summary = simulation.Summary();
        }
    }
    game::AdvertiseManager::DestroyInstance();
    // Leaving saves the progress: the summary waits for it.
    game::GameDataManager::DestroyInstance();
    if (code == 0) {
        const bool saved = eng::DataFolderStore::FailedSaves() == failedBefore;
        summary["saved"] = saved;
        PrintLine(summary, options.json);
        if (!saved) code = 3;
    }
    if (!scratch.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(scratch, ignored);
    }
    return code;
}

} // namespace app
