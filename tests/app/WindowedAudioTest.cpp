// The real program on SDL's dummy video driver with the disk audio driver: the sound card opens
// from the module beside the program after the first frame, and the title music, asked for before
// the card was there, reaches it. A program without the module says so once and plays on silent.
// The preferences saved while the first frame was held back are on disk too.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

struct Outcome {
    int status = -1;
    std::string log;
    std::string sound;
};

// About two seconds of play, then SIGTERM, as a window manager would close it.
Outcome Play(const fs::path& program, const fs::path& dir) {
    const fs::path out = dir / "out.raw";
    const fs::path log = dir / "log.txt";
    std::ofstream(dir / "run.sh") << "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE='" << out.string()
                                  << "' '" << program.string() << "' --data-dir '" << dir.string()
                                  << "' --assets '" TD_ASSET_DIR "' --log-level info > '" << log.string()
                                  << "' 2>&1 &\n"
                                  << "pid=$!\nsleep 2.5\nkill -TERM $pid\nwait $pid\n";
    Outcome run;
    run.status = std::system(("timeout 60 sh '" + (dir / "run.sh").string() + "'").c_str());
    std::stringstream text;
    text << std::ifstream(log).rdbuf();
    run.log = text.str();
    std::stringstream samples;
    samples << std::ifstream(out, std::ios::binary).rdbuf();
    run.sound = samples.str();
    return run;
}

bool Heard(const std::string& samples) {
    for (char b : samples)
        if (b != 0) return true;
    return false;
}

int Count(const std::string& text, const std::string& part) {
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

TEST(WindowedAudioTest, TheModuleBesideTheProgramPlaysTheMusic_WithoutItTheGameRunsSilent) {
    // In the build tree, so the program can be linked there without its module.
    const fs::path root = fs::path(TD_PROGRAM).parent_path() / "test-data";
    fs::create_directories(root);
    std::string pattern = (root / "windowed-audio-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const fs::path dir = pattern;

    fs::create_directories(dir / "with");
    const Outcome with = Play(TD_PROGRAM, dir / "with");
    EXPECT_EQ(with.status, 0) << with.log;
    EXPECT_EQ(Count(with.log, "No sound"), 0) << with.log;
    EXPECT_GT(with.sound.size(), 44100u) << "the card was opened and played for a while";
    EXPECT_TRUE(Heard(with.sound)) << "the title music reached the card";
    // The session count is saved at start-up and held until the first picture is up: it is on disk.
    std::stringstream prefs;
    prefs << std::ifstream(dir / "with/prefs.json").rdbuf();
    EXPECT_NE(prefs.str().find("\"SessionCountKey\":1"), std::string::npos) << prefs.str();

    fs::create_directories(dir / "without/bin");
    const fs::path alone = dir / "without/bin/tumbledown";
    std::error_code ec;
    fs::create_hard_link(TD_PROGRAM, alone, ec);
    if (ec) fs::copy_file(TD_PROGRAM, alone);
    const Outcome without = Play(alone, dir / "without");
    EXPECT_EQ(without.status, 0) << without.log;
    EXPECT_EQ(Count(without.log, "No sound: "), 1) << without.log;
    EXPECT_TRUE(without.sound.empty()) << "no card was opened";

    fs::remove_all(dir, ec);
}

// One launch of the program on the disk audio driver, watched until the music reaches the card
// or the log says it cannot: no guess at how long start-up takes on a busy machine.
class Launch {
public:
    explicit Launch(const fs::path& dir) : _dir(dir) {
        fs::create_directories(dir);
        // Offscreen, the title's pictures decode on threads before the game's thread asks SDL
        // anything about the CPU: the start-up the player's window has.
        std::vector<std::string> env = {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=disk",
                                        "SDL_DISKAUDIOFILE=" + (dir / "out.raw").string(),
                                        "ASAN_OPTIONS=detect_leaks=0"};
        for (char** e = environ; *e; ++e) {
            const std::string_view entry = *e;
            const bool replaced = std::any_of(env.begin(), env.begin() + 4, [&](const std::string& mine) {
                return entry.starts_with(mine.substr(0, mine.find('=') + 1));
            });
            if (!replaced) env.emplace_back(entry);
        }
        const std::vector<std::string> args = {TD_PROGRAM,   "--data-dir",  dir.string(), "--assets",
                                               TD_ASSET_DIR, "--log-level", "info"};
        std::vector<char*> argv, envp;
        for (auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        for (auto& e : env) envp.push_back(e.data());
        argv.push_back(nullptr);
        envp.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        const std::string log = (dir / "log.txt").string();
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
        if (::posix_spawn(&_pid, TD_PROGRAM, &actions, nullptr, argv.data(), envp.data()) != 0) _pid = -1;
        posix_spawn_file_actions_destroy(&actions);
    }
    ~Launch() { Stop(); }

    // True once the run has shown whether it sounds; then it is stopped.
    bool Decided() {
        if (_pid < 0 || _heard) return true;
        std::ifstream out(_dir / "out.raw", std::ios::binary);
        out.seekg(static_cast<std::streamoff>(_read));
        char chunk[65536];
        while (!_heard && out.read(chunk, sizeof chunk).gcount() > 0) {
            _read += static_cast<size_t>(out.gcount());
            for (std::streamsize i = 0; i < out.gcount() && !_heard; ++i) _heard = chunk[i] != 0;
        }
        const std::string text = Log();
        const bool failed = text.find("cannot be played") != std::string::npos ||
                            text.find("No sound") != std::string::npos || text.find("No display") != std::string::npos;
        int status = 0;
        const bool ended = ::waitpid(_pid, &status, WNOHANG) == _pid;
        if (ended) _pid = -1;
        if (_heard || failed || ended) Stop();
        return _heard || failed || ended;
    }
    bool heard() const { return _heard; }
    std::string Log() const {
        std::stringstream text;
        text << std::ifstream(_dir / "log.txt").rdbuf();
        return text.str();
    }

private:
    void Stop() {
        if (_pid < 0) return;
        ::kill(_pid, SIGTERM);
        int status = 0;
        ::waitpid(_pid, &status, 0);
        _pid = -1;
    }

    fs::path _dir;
    pid_t _pid = -1;
    size_t _read = 0;
    bool _heard = false;
};

// SDL once raced itself at start-up in some launches, and every clip then failed to convert for
// the whole session: many launches, and every one of them plays the title music.
TEST(WindowedAudioTest, EveryLaunchHearsTheTitleMusic) {
    const fs::path root = fs::path(TD_PROGRAM).parent_path() / "test-data";
    fs::create_directories(root);
    std::string pattern = (root / "every-launch-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const fs::path dir = pattern;
    constexpr int kLaunches = 48;
    constexpr int kSideBySide = 4;
    int heard = 0;
    for (int first = 0; first < kLaunches; first += kSideBySide) {
        std::vector<std::unique_ptr<Launch>> launches;
        for (int i = first; i < first + kSideBySide; ++i)
            launches.push_back(std::make_unique<Launch>(dir / std::to_string(i)));
        // Generous: the cap is for a hung program, not a measure of start-up.
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes(2);
        for (bool all = false; !all && std::chrono::steady_clock::now() < giveUp;) {
            all = true;
            for (auto& launch : launches) all = launch->Decided() && all;
            if (!all) std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        for (auto& launch : launches) {
            if (launch->Log().find("No display") != std::string::npos) GTEST_SKIP() << "no offscreen video here";
            EXPECT_TRUE(launch->heard()) << launch->Log();
            heard += launch->heard();
        }
    }
    EXPECT_EQ(heard, kLaunches);
    std::error_code ec;
    fs::remove_all(dir, ec);
}

} // namespace
