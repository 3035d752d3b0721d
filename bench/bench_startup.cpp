// Start-up to the first presented frame, and the memory it takes, of the game's window beside a
// bare SDL2 program that opens a window and presents one cleared frame, and beside the least a
// title screen on SDL2_image and SDL2_ttf does, on the same video driver (dummy unless
// SDL_VIDEODRIVER says otherwise). Each run is a fresh process: the time is from
// the spawn to the line "first frame" each program prints once it has presented (its shutdown is
// not counted), the memory the process's peak resident set. The sound card opens after the first
// frame, so a last case lets the game play its title music for a few seconds to show the memory
// of a running game too.
#include <benchmark/benchmark.h>

#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

struct Run {
    double seconds = 0.0;
    long peakKilobytes = 0;
    bool ok = false;
};

// With `playFor`, the program runs that long from its start and is then asked to quit
// (SIGTERM, as a window manager would), instead of quitting by itself.
Run Spawn(std::vector<std::string> args, std::chrono::milliseconds playFor = {}) {
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    int out[2];
    if (pipe(out) != 0) return {};
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_adddup2(&files, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&files, out[0]);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    close(out[1]);
    if (spawned != 0) {
        close(out[0]);
        return {};
    }
    // Up to the end of the first line: the program has presented its first frame. A program
    // left to play prints nothing: its time is how long it played.
    char c = 0;
    if (playFor.count() > 0) {
        std::this_thread::sleep_for(playFor);
        kill(pid, SIGTERM);
    } else {
        while (read(out[0], &c, 1) == 1 && c != '\n') {}
    }
    const auto firstFrame = std::chrono::steady_clock::now();
    while (read(out[0], &c, 1) == 1) {}
    close(out[0]);
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid) return {};
    Run run;
    run.seconds = std::chrono::duration<double>(firstFrame - start).count();
    run.peakKilobytes = usage.ru_maxrss;
    run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return run;
}

void Measure(benchmark::State& state, const std::vector<std::string>& command, std::chrono::milliseconds playFor = {}) {
    long peak = 0;
    for (auto _ : state) {
        const Run run = Spawn(command, playFor);
        if (!run.ok) {
            state.SkipWithError(("could not run " + command.front()).c_str());
            return;
        }
        state.SetIterationTime(run.seconds);
        peak = std::max(peak, run.peakKilobytes);
    }
    state.counters["peakRSS_KB"] = static_cast<double>(peak);
}

// The game's data stays in a scratch folder.
std::string ScratchFolder() {
    static const std::string folder = [] {
        char pattern[] = "/tmp/tumbledown-startup-XXXXXX";
        const char* made = mkdtemp(pattern);
        return std::string(made ? made : "/tmp");
    }();
    return folder;
}

void BM_Startup_BareSdlWindow(benchmark::State& state) { Measure(state, {TD_BARE_WINDOW}); }
BENCHMARK(BM_Startup_BareSdlWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

// The bare window plus what the title screen's libraries cost: the floor under any title screen
// drawn with SDL2_image and SDL2_ttf.
void BM_Startup_TitleScreenFloor(benchmark::State& state) { Measure(state, {TD_TITLE_FLOOR}); }
BENCHMARK(BM_Startup_TitleScreenFloor)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_Startup_GameToFirstFrame(benchmark::State& state) {
    Measure(state, {TD_PROGRAM, "--data-dir", ScratchFolder(), "--exit-after-first-frame", "--log-level", "off"});
}
BENCHMARK(BM_Startup_GameToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

// The title screen with its music for three seconds: the memory of the game as it plays (its
// time is only the three seconds).
void BM_Startup_GamePlayingTitleMusic(benchmark::State& state) {
    Measure(state, {TD_PROGRAM, "--data-dir", ScratchFolder(), "--log-level", "off"}, std::chrono::seconds(3));
}
BENCHMARK(BM_Startup_GamePlayingTitleMusic)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv) {
    // The same driver for both; a display, when there is one, only if asked for.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ignored;
    std::filesystem::remove_all(ScratchFolder(), ignored);
    return 0;
}
