#include "app/WindowedGame.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "app/HeadlessGame.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/DeferredAudioDevice.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/data/SceneLoader.h"
#include "engine/platform/sdl/AudioLoader.h"
#include "engine/platform/sdl/SdlPlatform.h"
#include "engine/services/Services.h"
#include "engine/services/SqliteAnalyticsStore.h"
#include "engine/storage/PlayerPrefs.h"
#ifdef TD_HAS_IMGUI
#include "engine/platform/sdl/ImGuiConsole.h"
#include "game/core/CommandRegistration.h"
#endif

namespace app {

namespace {

// A frame that took longer (a breakpoint, a dragged window) counts as this much game time, so the
// figure never jumps through walls of time.
constexpr float kLongestFrame = 0.1f;
constexpr const char* kFirstScene = "GameStart";

} // namespace

int RunWindowed(const WindowedOptions& options) {
    std::string error;
    eng::SdlWindowOptions window;
    window.size = options.size;
    window.gamepadsAfterFirstFrame = true;
    std::unique_ptr<eng::SdlPlatform> platform = eng::SdlPlatform::Create(window, error);
    if (!platform) {
        ENG_NOTICE(eng::LogLevel::Warn, "No display to open a window on ({}): playing headless instead.", error);
        return RunHeadless(options.headlessFrames);
    }
    eng::SdlPlatform& sdl = *platform;
    auto engine = std::make_unique<eng::Engine>(std::move(platform));
    // The sound card opens after the first frame: until it is ready sounds are dropped and the
    // music waits for it.
    auto deferred = std::make_unique<eng::DeferredAudioDevice>();
    eng::DeferredAudioDevice& audio = *deferred;
    eng::AudioDevice::Install(std::move(deferred));
    // The analytics database waits too: the events of the first frame are stored once it is up.
    auto analytics = std::make_shared<eng::SqliteAnalyticsStore>();
    analytics->HoldWrites();
    eng::Services::SetAnalytics(analytics);
    // So do the start-up's saves of the preferences (the session count): three fsyncs.
    eng::PlayerPrefs::HoldSaves();
    eng::InstallSceneLoader();
    eng::SceneManager::LoadScene(kFirstScene);
#ifdef TD_HAS_IMGUI
    auto console = std::make_unique<eng::ImGuiConsole>(sdl.window(), sdl.renderer());
    game::CommandRegistration::HookIntoConsole();
    sdl.SetOverlay([&console](const SDL_Event& event) { return console->HandleEvent(event); },
                   [&console](eng::Engine& e) { console->Draw(e); });
#endif
    std::unique_ptr<eng::AudioLoader> loader;
    int status = 0;

    auto last = std::chrono::steady_clock::now();
    for (std::uint64_t frame = 1; !engine->quitRequested(); ++frame) {
        if (loader && !audio.attached())
            if (auto device = loader->Take()) audio.Attach(std::move(device));
        const auto now = std::chrono::steady_clock::now();
        const float dt = std::min(std::chrono::duration<float>(now - last).count(), kLongestFrame);
        last = now;
        // The first frame builds the title: without it the window would stay blank for good.
        std::optional<eng::LogCapture> building;
        if (frame == 1) building.emplace();
        // A minimised window keeps polling (to hear it come back) but gives the game no time.
        engine->Frame(sdl.paused() ? 0.0f : dt);
        if (building && engine->activeScene().rootCount() == 0) {
            std::string why = "nothing in it";
            for (const eng::LogCapture::Line& line : building->Lines())
                if (line.level >= eng::LogLevel::Error) {
                    why = line.text;
                    break;
                }
            ENG_NOTICE(eng::LogLevel::Error, "Cannot start: the scene '{}' cannot be built ({})", kFirstScene, why);
            status = 2;
            break;
        }
        building.reset();
        if (options.exitAfterFirstFrame) {
            // The line marks the moment for whoever measures start-up; shutting down is not start-up.
            std::printf("first frame\n");
            std::fflush(stdout);
            break;
        }
        if (frame == 1) {
            analytics->ReleaseWrites();
            eng::PlayerPrefs::ReleaseSaves();
        }
        // Once the first picture is up: loading the module beside the first frame slowed it down
        // more than the module took to load. Opening the card initialises SDL's audio, which must
        // not run beside other SDL start-up on this thread: the window's and the console's, then
        // the game controllers', which the second frame's poll starts.
        if (frame == 2) loader = std::make_unique<eng::AudioLoader>(eng::AudioLoader::BesideProgram());
        if (sdl.paused()) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    // The mixer goes first: it needs SDL, which the window's platform shuts down. A loader still
    // at work is waited for. The scene goes with the engine, and the level manager saves the
    // progress on the way.
    eng::AudioDevice::Install(nullptr);
    loader.reset();
    // Before the scene goes, so that what it records on the way is stored after them.
    analytics->ReleaseWrites();
    eng::PlayerPrefs::ReleaseSaves();
#ifdef TD_HAS_IMGUI
    // The console draws with the window's renderer: it goes before the window does.
    sdl.SetOverlay(nullptr, nullptr);
    console.reset();
#endif
    engine.reset();
    return status;
}

} // namespace app
