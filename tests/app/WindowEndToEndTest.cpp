// The real program in a real window under Xvfb, worked by xdotool as a player would: a click on
// Start, a key and a mouse drag that slide the figure, Escape for the menu, and F12 for a picture
// after each.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "engine/platform/sdl/Picture.h"

namespace {

namespace fs = std::filesystem;

// The shell's own lookup is used, with its output thrown away, and an exit status of 0 means the
// program was found.
bool OnPath(const char* program) {
    return std::system((std::string("command -v ") + program + " >/dev/null 2>&1").c_str()) == 0;
}

double MeanBrightness(const eng::Picture& p) {
    double sum = 0.0;
    for (size_t i = 0; i < p.rgba.size(); i += 4) sum += p.rgba[i] + p.rgba[i + 1] + p.rgba[i + 2];
    const size_t pixels = p.rgba.size() / 4;
    return sum / (3.0 * static_cast<double>(pixels));
}

// A pixel counts once however many of its three colours differ, and alpha is ignored. Only the
// length both pictures share is compared, so a difference in size adds nothing to the count.
int PixelsThatDiffer(const eng::Picture& a, const eng::Picture& b) {
    int n = 0;
    for (size_t i = 0; i + 2 < a.rgba.size() && i + 2 < b.rgba.size(); i += 4)
        if (a.rgba[i] != b.rgba[i] || a.rgba[i + 1] != b.rgba[i + 1] || a.rgba[i + 2] != b.rgba[i + 2]) ++n;
    return n;
}

// What the log says when the figure has slid at least one cell.
constexpr const char* kSlid = "found the end of the line with [1-9]";

// A busy machine may be slow to take a press, so a script's steps wait for what they cause:
// until_seen PATTERN N COMMAND... repeats the command (every half second, for up to a minute)
// until the log holds N lines matching the pattern.
constexpr const char* kUntil =
    "until_seen() { p=$1; n=$2; shift 2; for i in $(seq 120); do "
    "[ \"$(grep -c \"$p\" \"$log\")\" -ge \"$n\" ] && return 0; \"$@\"; sleep 0.5; done; return 1; }\n";

// The menu's power button closes the window: the program ends by itself, and the progress is saved.
TEST(WindowEndToEndTest, ThePowerButtonQuits) {
    if (!OnPath("xvfb-run") || !OnPath("xdotool"))
        GTEST_SKIP() << "needs xvfb-run and xdotool (scripts/install-deps.sh)";
    std::string pattern = ::testing::TempDir() + "tumbledown-quit-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const fs::path dir = pattern;
    // A 960x540 window shows the 1920x1080 layout at half size: Start as above, the power button
    // 842 pixels from the left and 46 from the bottom.
    std::ofstream(dir / "run.sh") << "set -u\n"
                                  << "export ASAN_OPTIONS=detect_leaks=0 SDL_AUDIODRIVER=dummy\n"
                                  << "unset SDL_VIDEODRIVER\n"
                                  << "'" TD_PROGRAM "' --data-dir '" << dir.string()
                                  << "' --size 960x540 --log-level info > '" << (dir / "log.txt").string()
                                  << "' 2>&1 &\n"
                                  << "pid=$!\n"
                                  << "log='" << (dir / "log.txt").string() << "'\n"
                                  << kUntil << "win=$(xdotool search --sync --name '^Tumbledown$' | head -1)\n"
                                  << "until_seen 'The new floor is' 1 xdotool mousemove --window $win 480 351 click 1\n"
                                  << "sleep 5\n"
                                  // Pressed again until the program has gone: a busy machine may lose the first.
                                  << "for i in $(seq 60); do kill -0 $pid 2>/dev/null || break; "
                                     "xdotool mousemove --window $win 842 494 click 1 2>/dev/null; sleep 1; done\n"
                                  << "if kill -0 $pid 2>/dev/null; then kill -KILL $pid; exit 9; fi\n"
                                  << "wait $pid\n";
    const std::string command =
        "timeout 240 xvfb-run -a -s '-screen 0 1280x720x24' sh '" + (dir / "run.sh").string() + "'";
    std::stringstream log;
    const int status = std::system(command.c_str());
    log << std::ifstream(dir / "log.txt").rdbuf();
    EXPECT_EQ(status, 0) << "the program did not end by itself, or not cleanly:\n" << log.str();
    std::stringstream save;
    save << std::ifstream(dir / "SaveFile.json").rdbuf();
    EXPECT_NE(save.str().find("\"CurrentLevel\""), std::string::npos) << save.str();
    std::error_code ec;
    fs::remove_all(dir, ec);
}

TEST(WindowEndToEndTest, AClickStarts_AKeySlidesTheFigure_AndEscapeOpensTheMenu) {
    if (!OnPath("xvfb-run") || !OnPath("xdotool"))
        GTEST_SKIP() << "needs xvfb-run and xdotool (scripts/install-deps.sh)";
    std::string pattern = ::testing::TempDir() + "tumbledown-window-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const fs::path dir = pattern;
    // A 960x540 window: the Start button's centre is at 35 % of the height from the bottom.
    std::ofstream(dir / "run.sh")
        << "set -u\n"
        << "export ASAN_OPTIONS=detect_leaks=0 SDL_AUDIODRIVER=dummy\n"
        << "unset SDL_VIDEODRIVER\n"
        << "'" TD_PROGRAM "' --data-dir '" << dir.string() << "' --size 960x540 --log-level info > '"
        << (dir / "log.txt").string() << "' 2>&1 &\n"
        << "pid=$!\n"
        << "log='" << (dir / "log.txt").string() << "'\n"
        << kUntil << "win=$(xdotool search --sync --name '^Tumbledown$' | head -1)\n"
        << "until_seen 'The new floor is' 1 xdotool mousemove --window $win 480 351 click 1\n"
        << "sleep 5; xdotool key --window $win F12; sleep 0.5\n"
        // Until the figure can move, presses are not taken: pressed again until it slides.
        << "until_seen '" << kSlid << "' 1 xdotool key --window $win Down\n"
        << "sleep 1.5; xdotool key --window $win F12; sleep 0.5\n"
        // A drag to the right, slow enough for the swipe threshold to see it.
        << "drag() { xdotool mousemove --window $win 300 300 mousedown 1; "
           "for x in 340 380 420 460 500; do sleep 0.05; xdotool mousemove --window $win $x 300; done; "
           "xdotool mouseup 1; }\n"
        << "until_seen '" << kSlid << "' 2 drag\n"
        << "sleep 1.5; xdotool key --window $win Escape; sleep 3; xdotool key --window $win F12; sleep 1\n"
        << "kill -TERM $pid; wait $pid\n";
    const std::string command =
        "timeout 240 xvfb-run -a -s '-screen 0 1280x720x24' sh '" + (dir / "run.sh").string() + "'";
    EXPECT_EQ(std::system(command.c_str()), 0) << "the program did not quit cleanly on SIGTERM";

    std::stringstream log;
    log << std::ifstream(dir / "log.txt").rdbuf();
    const std::string text = log.str();
    const std::regex slid(kSlid);
    const auto slides = std::distance(std::sregex_iterator(text.begin(), text.end(), slid), std::sregex_iterator());
    EXPECT_EQ(slides, 2) << "one slide by key, one by the drag:\n" << log.str();
    eng::Picture started, moved, menu;
    std::string error;
    const fs::path shots = dir / "screenshots";
    ASSERT_TRUE(eng::Picture::Load((shots / "tumbledown-0001.png").string(), started, error)) << error << "\n"
                                                                                              << log.str();
    ASSERT_TRUE(eng::Picture::Load((shots / "tumbledown-0002.png").string(), moved, error)) << error;
    ASSERT_TRUE(eng::Picture::Load((shots / "tumbledown-0003.png").string(), menu, error)) << error;
    EXPECT_EQ(started.size, glm::ivec2(960, 540));
    EXPECT_GT(PixelsThatDiffer(started, moved), 100) << "the figure's slide shows on screen";
    EXPECT_LT(MeanBrightness(menu), MeanBrightness(moved) - 5.0) << "the level selection dims the game behind it";
    std::error_code ec;
    fs::remove_all(dir, ec);
}

} // namespace
