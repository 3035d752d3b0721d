/*
 * Exercises the loading of the sound module on a worker thread. The tests wait for finished() and
 * then call Take(), which gives null when loading failed. The failure is logged when somebody asks
 * for the device, not when it happens, and only the first time.
 */
#include "engine/platform/sdl/AudioLoader.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "engine/core/Log.h"

namespace {

namespace fs = std::filesystem;
using eng::AudioLoader;

// Polls every 2 ms and gives up after 10 seconds, so a stuck worker fails the test instead of
// hanging it. The steady clock keeps the limit right even if the system time is changed.
bool WaitUntilFinished(const AudioLoader& loader) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!loader.finished()) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// Whatever stands where the module should be, the game gets no device and one line saying why.
TEST(AudioLoaderTest, NoUsableModuleGivesNoDeviceAndOneLine) {
    const fs::path folder = fs::path(::testing::TempDir()) / "tumbledown-audio-loader";
    fs::create_directories(folder);
    std::ofstream(folder / "garbage.so") << "not a library";
    // Three different stages fail: finding the file, loading it as a library, and finding the
    // entry point in a library that loads.
    const struct {
        const char* what;
        std::string module;
    } cases[] = {
        {"no file", (folder / "missing.so").string()},
        {"not a library", (folder / "garbage.so").string()},
        {"a library without the entry point", "libz.so.1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        eng::LogCapture log;
        AudioLoader loader(c.module);
        ASSERT_TRUE(WaitUntilFinished(loader));
        // Asking repeatedly must keep giving null without adding to the single line counted below.
        for (int i = 0; i < 3; ++i) EXPECT_EQ(loader.Take(), nullptr);
        ASSERT_EQ(log.Count("No sound: "), 1);
        EXPECT_GT(log.Texts()[0].size(), std::string("No sound: ").size()) << "with the reason";
    }
    // The error_code form does not throw, so a failed clean-up cannot fail the test.
    std::error_code ec;
    fs::remove_all(folder, ec);
}

TEST(AudioLoaderTest, TheModuleIsLookedForBesideTheProgram) {
    const fs::path module = AudioLoader::BesideProgram();
    EXPECT_EQ(module.filename(), AudioLoader::kModuleFile);
    EXPECT_TRUE(fs::exists(module.parent_path() / "tumbledown_tests")) << module;
}

// Quitting at once, while the worker still loads, waits for it and leaves nothing behind.
TEST(AudioLoaderTest, ALoaderGoneBeforeItFinishedIsSafe) {
    eng::LogCapture log;
    // The loader is the loop's whole body, so it is destroyed right after it is constructed, in
    // each of the five rounds. Take() is never called, so the failed load stays unreported.
    for (int i = 0; i < 5; ++i) AudioLoader loader("libz.so.1");
    EXPECT_EQ(log.Count("No sound"), 0) << "nobody asked, so nothing to say";
}

} // namespace
