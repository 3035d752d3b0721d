#include <algorithm>
#include <cstdio>
#include <exception>
#include <optional>
#include <string>

#include <CLI/CLI.hpp>

#include "app/AnalyticsCommand.h"
#include "app/DataDirOption.h"
#include "app/HeadlessGame.h"
#include "app/ModelCheck.h"
#include "app/PlayCommand.h"
#include "app/SimulateCommand.h"
#include "app/SolveCommand.h"
#include "app/ValidateCommand.h"
#include "app/WindowedGame.h"
#include "engine/core/Log.h"
#include "engine/data/Resources.h"
#include "engine/storage/DataFolder.h"
#include "game/GameRegistration.h"

namespace {

// The match is exact, so "Warn" is refused. On failure `level` is left untouched, and main returns
// before it reads its own uninitialised variable.
bool ParseLogLevel(const std::string& name, eng::LogLevel& level) {
    static const std::pair<const char*, eng::LogLevel> names[] = {
        {"trace", eng::LogLevel::Trace}, {"debug", eng::LogLevel::Debug}, {"info", eng::LogLevel::Info},
        {"warn", eng::LogLevel::Warn},   {"error", eng::LogLevel::Error}, {"off", eng::LogLevel::Off}};
    for (auto& [n, l] : names)
        if (name == n) {
            level = l;
            return true;
        }
    return false;
}

// "1920x1080": whole positive pixels, at most 16384 a side.
bool ParseSize(const std::string& text, glm::ivec2& out) {
    int w = 0, h = 0;
    char x = 0;
    char rest = 0;
    // The fourth conversion is there to fail: "1920x1080" fills three fields and passes,
    // "1920x1080p" fills four and "1920" only one, so both are refused. "1920*1080" also fills
    // three, which is why the separator is compared as well.
    if (std::sscanf(text.c_str(), "%d%c%d%c", &w, &x, &h, &rest) != 3 || x != 'x') return false;
    if (w <= 0 || h <= 0 || w > 16384 || h > 16384) return false;
    // Written only after the checks, so a refused text leaves the caller's value as it was.
    out = {w, h};
    return true;
}

} // namespace

static int Run(int argc, char** argv) {
    CLI::App cli{"Tumbledown: a sliding puzzle game"};
    bool headless = false;
    int frames = 180;
    std::optional<std::string> dataDir;
    std::string assets = TD_ASSET_DIR;
    std::string logLevel = "warn";
    std::string screenshot;
    std::string size;
    cli.add_flag("--headless", headless, "Run without a window");
    cli.add_option("--frames", frames, "Frames to run headless or before the screenshot (1/60 s each)")
        ->check(CLI::PositiveNumber);
    cli.add_option("--screenshot", screenshot,
                   "Write the picture of the last frame to this PNG file (no display needed)");
    cli.add_option("--size", size, "The screen for --screenshot, play's shot: steps or the window, WxH in pixels");
    bool exitAfterFirstFrame = false;
    cli.add_flag("--exit-after-first-frame", exitAfterFirstFrame, "Quit once the window shows its first frame");
    cli.add_option("--data-dir", dataDir, "Where saves and preferences live");
    cli.add_option("--assets", assets, "The assets folder")->check(CLI::ExistingDirectory);
    CLI::Option* logLevelOption = cli.add_option(
        "--log-level", logLevel, "Also show the log on the terminal: trace, debug, info, warn, error or off");

    app::SimulateOptions simulate;
    CLI::App* simulateCmd = cli.add_subcommand("simulate", "Play a map headless with scripted swipes");
    simulateCmd->add_option("--map", simulate.map, "The Tiled map (.tmj)")->required();
    simulateCmd->add_option("--swipes", simulate.swipes, "Swipes, e.g. R,D,L,U")->required();
    simulateCmd->add_flag("--json", simulate.json, "One JSON line per swipe, then a summary line");
    simulateCmd->add_option("--data-dir", simulate.dataDir, "Where progress goes (default: a temporary folder)");

    app::SolveOptions solve;
    CLI::App* solveCmd = cli.add_subcommand("solve", "Find the fewest swipes through a map");
    solveCmd->add_option("--map", solve.map, "The Tiled map (.tmj)")->required();
    solveCmd->add_flag("--json", solve.json, "One JSON line");
    solveCmd->add_flag("--coins", solve.coins, "Reach the exit with every coin");
    solveCmd->add_option("--max-states", solve.maxStates, "Give up after this many rest states")
        ->check(CLI::PositiveNumber);
    solveCmd->add_option("--write-hint", solve.writeHint, "Write the solution's stop points as hint data (.json)");

    app::ModelCheckOptions modelCheck;
    CLI::App* modelCheckCmd =
        cli.add_subcommand("check-model", "Prove the rules model plays every reachable rest of a map as the game does");
    modelCheckCmd->add_option("maps", modelCheck.maps, "The Tiled maps (.tmj)");
    modelCheckCmd->add_option("--random", modelCheck.random, "Also this many seeded random rooms of every kind");
    modelCheckCmd->add_option("--seed", modelCheck.seed, "The first random room's seed");
    modelCheckCmd->add_option("--random-states", modelCheck.randomStates, "States walked per random room")
        ->check(CLI::PositiveNumber);
    modelCheckCmd->add_option("--max-states", modelCheck.maxStates, "Give up on a map after this many rest states")
        ->check(CLI::PositiveNumber);
    modelCheckCmd->add_option("--write-rooms", modelCheck.writeRooms, "Only write the random rooms into this folder");

    app::ValidateOptions validate;
    CLI::App* validateCmd =
        cli.add_subcommand("validate", "Prove every catalogue level solvable, with its par and hint");
    validateCmd->add_flag("--catalogue", validate.catalogue, "Every entry of the catalogue (the default)");
    validateCmd->add_flag("--markdown", validate.markdown, "Print the level table for docs/levels.md");

    app::PlayOptions play;
    CLI::App* playCmd = cli.add_subcommand("play", "Play the whole game from the title screen by a script");
    playCmd->add_flag("--headless", play.headless, "Without a window (scripts always play headless)");
    playCmd->add_option("--data-dir", play.dataDir, "Where progress lives (default: the game's data folder)");
    playCmd->add_option("--script", play.script,
                        "Steps separated by commas: U, D, L, R, key:NAME, tap:PATH, wait:SECONDS, "
                        "ad:finish|skip|fail, shot:FILE.png");
    playCmd->add_option("--size", size, "The screen shot: steps draw, WxH in pixels (default 1920x1080)");

    app::AnalyticsCommandOptions analytics;
    CLI::App* analyticsCmd = cli.add_subcommand("analytics", "Print the recorded analytics events as JSON lines");
    analyticsCmd->add_option("--data-dir", analytics.dataDir, "The data folder to read (default: the game's)");

    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // Bad flags are bad input: exit code 2, as for a bad map or swipe.
        const int code = cli.exit(e);
        return code == 0 ? 0 : 2;
    }

    eng::LogLevel level;
    if (!ParseLogLevel(logLevel, level)) {
        std::fprintf(stderr, "unknown log level '%s'\n", logLevel.c_str());
        return 2;
    }
    eng::Log::SetLevel(level);
    if (app::EmptyDataDir("tumbledown", dataDir)) return 2;
    if (dataDir) eng::DataFolder::Set(*dataDir);
    eng::Resources::SetRoot(assets);
    game::RegisterGameComponents();

    if (*simulateCmd) return app::RunSimulate(simulate);
    if (*solveCmd) return app::RunSolve(solve);
    if (*validateCmd) return app::RunValidate(validate);
    if (*modelCheckCmd) return app::RunModelCheck(modelCheck);
    if (*analyticsCmd) return app::RunAnalytics(analytics);

    // The game's own runs keep the terminal for its notices; every line goes to the log file.
    if (logLevelOption->count() == 0) eng::Log::NoticesOnly();
    std::string logError;
    const std::string logFile = (eng::DataFolder::Path() / "tumbledown.log").string();
    if (!eng::Log::OpenFile(logFile, std::min(level, eng::LogLevel::Info), logError))
        ENG_NOTICE(eng::LogLevel::Warn, "No log file at {}: {}", logFile, logError);

    glm::ivec2 screen{0, 0};
    if (!size.empty() && !ParseSize(size, screen)) {
        std::fprintf(stderr, "bad --size '%s': use WxH, e.g. 1920x1080\n", size.c_str());
        return 2;
    }
    if (*playCmd) {
        if (screen.x > 0) play.size = screen;
        return app::RunPlay(play);
    }
    if (!screenshot.empty())
        return app::RunScreenshot(screenshot, frames, screen.x > 0 ? screen : glm::ivec2(1920, 1080));
    if (headless) return app::RunHeadless(frames);
    app::WindowedOptions window;
    window.size = screen;
    window.headlessFrames = frames;
    window.exitAfterFirstFrame = exitAfterFirstFrame;
    return app::RunWindowed(window);
}

// An exception that nothing handled ends the program with its message rather than an abort.
int main(int argc, char** argv) {
    try {
        return Run(argc, argv);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tumbledown: %s\n", e.what());
        return 1;
    }
}
