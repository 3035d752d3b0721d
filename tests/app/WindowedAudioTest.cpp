// The real program on SDL's dummy video driver with the disk audio driver: the sound card opens
// from the module beside the program after the first frame, and the title music, asked for before
// the card was there, reaches it. A program without the module says so once and plays on silent.
// The preferences saved while the first frame was held back are on disk too.
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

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

} // namespace
