// The real program as a player starts it, without a display, without a sound card, and with a
// title scene that cannot be built: each says so in one line on the terminal, which shows nothing
// else, and the whole log goes to the data folder.
#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "tests/support/TextFile.h"

namespace {

using testsupport::ReadText;

namespace fs = std::filesystem;

int Lines(const std::string& text) {
    int n = 0;
    for (char c : text) n += c == '\n';
    return n;
}

class WindowedGameTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = ::testing::TempDir() + "tumbledown-windowed-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        _dir = pattern;
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(_dir, ec);
    }

    struct Run {
        int status = -1;
        std::string out, err;
    };
    // `environment` and `arguments` go into a shell line as they are. `until`: a text the log
    // file shows once the run has done what the test looks at; the run is then closed, as a
    // window manager would.
    Run Start(const std::string& environment, const std::string& arguments, const std::string& until = "") {
        const fs::path script = _dir / "run.sh";
        std::ofstream(script) << "export ASAN_OPTIONS=detect_leaks=0\n"
                              << environment << " '" TD_PROGRAM "' --data-dir '" << (_dir / "data").string() << "' "
                              << arguments << " > '" << (_dir / "out.txt").string() << "' 2> '"
                              << (_dir / "err.txt").string() << "' &\n"
                              << "pid=$!\n"
                              << (until.empty()
                                      ? ""
                                      : "while kill -0 $pid 2>/dev/null && ! grep -q '" + until + "' '" +
                                            (_dir / "data/tumbledown.log").string() +
                                            "' 2>/dev/null; do sleep 0.05; done\nkill -TERM $pid 2>/dev/null\n")
                              << "wait $pid\n";
        Run run;
        const int status = std::system(("timeout 120 sh '" + script.string() + "'").c_str());
        run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        run.out = ReadText(_dir / "out.txt");
        run.err = ReadText(_dir / "err.txt");
        return run;
    }
    std::string Log() const { return ReadText(_dir / "data/tumbledown.log"); }

    fs::path _dir;
};

TEST_F(WindowedGameTest, NoDisplay_SaysSoInOneLine_AndPlaysHeadless) {
    const Run run = Start("unset DISPLAY WAYLAND_DISPLAY SDL_VIDEODRIVER;", "--frames 30");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(Lines(run.err), 1) << run.err;
    EXPECT_NE(run.err.find("display"), std::string::npos) << run.err;
    EXPECT_NE(run.out.find("Played 30 frames headless"), std::string::npos) << run.out;
    EXPECT_NE(Log().find("[warning] No display"), std::string::npos) << Log();
}

// ALSA is pointed at a configuration that does not exist, so it complains whatever the machine.
TEST_F(WindowedGameTest, NoSoundCard_TheTerminalShowsOnlyTheNotice_TheLogFileHasEveryLine) {
    const Run run =
        Start("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=alsa ALSA_CONFIG_PATH='" + (_dir / "none.conf").string() + "'", "",
              "No sound");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(Lines(run.err), 1) << run.err;
    EXPECT_EQ(run.err.rfind("No sound: ", 0), 0u) << run.err;
    const std::string log = Log();
    EXPECT_NE(log.find("[warning] No sound: "), std::string::npos) << log;
    EXPECT_NE(log.find("[info] Analytics: recording events in"), std::string::npos) << log;
}

TEST_F(WindowedGameTest, TheLogLevelShowsTheLogOnTheTerminalToo) {
    const Run run =
        Start("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=/dev/null", "--log-level info", "SDL: ");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.err.find("[I] Analytics: recording events in"), std::string::npos) << run.err;
    // SDL's own lines are the game's log lines now.
    EXPECT_NE(run.err.find("SDL: You are using the SDL disk i/o audio driver!"), std::string::npos) << run.err;
    EXPECT_NE(Log().find("SDL: You are using the SDL disk i/o audio driver!"), std::string::npos) << Log();
}

TEST_F(WindowedGameTest, ATitleThatCannotBeBuilt_EndsWithCodeTwoAndOneLineNamingIt) {
    // The shipped assets, but for a title scene that does not parse.
    const fs::path assets = _dir / "assets";
    fs::create_directories(assets / "scenes");
    for (const auto& entry : fs::directory_iterator(TD_ASSET_DIR))
        if (entry.path().filename() != "scenes")
            fs::create_directory_symlink(entry.path(), assets / entry.path().filename());
    for (const auto& entry : fs::directory_iterator(fs::path(TD_ASSET_DIR) / "scenes"))
        if (entry.path().filename() != "GameStart.json")
            fs::copy_file(entry.path(), assets / "scenes" / entry.path().filename());
    std::ofstream(assets / "scenes/GameStart.json") << "{\"roots\": [";
    const Run run = Start("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy", "--assets '" + assets.string() + "'");
    EXPECT_EQ(run.status, 2) << run.err;
    EXPECT_EQ(Lines(run.err), 1) << run.err;
    EXPECT_NE(run.err.find("GameStart"), std::string::npos) << run.err;
}

} // namespace
