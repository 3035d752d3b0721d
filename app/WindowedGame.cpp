#include "app/WindowedGame.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>

#include "app/HeadlessGame.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/data/SceneLoader.h"
#include "engine/platform/sdl/SdlMixerAudioDevice.h"
#include "engine/platform/sdl/SdlPlatform.h"
#ifdef TD_HAS_IMGUI
#include "engine/platform/sdl/ImGuiConsole.h"
#include "game/core/CommandRegistration.h"
#endif

namespace app {

namespace {

// A frame that took longer (a breakpoint, a dragged window) counts as this much game time, so the
// figure never jumps through walls of time.
constexpr float kLongestFrame = 0.1f;

} // namespace

int RunWindowed(const WindowedOptions& options) {
    std::string error;
    eng::SdlWindowOptions window;
    window.size = options.size;
    std::unique_ptr<eng::SdlPlatform> platform = eng::SdlPlatform::Create(window, error);
    if (!platform) {
        std::printf("No display to open a window on (%s): playing headless instead.\n", error.c_str());
        return RunHeadless(options.headlessFrames);
    }
    eng::SdlPlatform& sdl = *platform;
    auto engine = std::make_unique<eng::Engine>(std::move(platform));
    if (auto audio = eng::SdlMixerAudioDevice::Open(error))
        eng::AudioDevice::Install(std::move(audio));
    else
        ENG_LOG_WARN("No sound: {}", error);
    eng::InstallSceneLoader();
    eng::SceneManager::LoadScene("GameStart");
#ifdef TD_HAS_IMGUI
    auto console = std::make_unique<eng::ImGuiConsole>(sdl.window(), sdl.renderer());
    game::CommandRegistration::HookIntoConsole();
    sdl.SetOverlay([&console](const SDL_Event& event) { return console->HandleEvent(event); },
                   [&console](eng::Engine& e) { console->Draw(e); });
#endif

    auto last = std::chrono::steady_clock::now();
    while (!engine->quitRequested()) {
        const auto now = std::chrono::steady_clock::now();
        const float dt = std::min(std::chrono::duration<float>(now - last).count(), kLongestFrame);
        last = now;
        // A minimised window keeps polling (to hear it come back) but gives the game no time.
        engine->Frame(sdl.paused() ? 0.0f : dt);
        if (options.exitAfterFirstFrame) {
            // The line marks the moment for whoever measures start-up; shutting down is not start-up.
            std::printf("first frame\n");
            std::fflush(stdout);
            break;
        }
        if (sdl.paused()) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    // The mixer goes first: it needs SDL, which the window's platform shuts down. The scene goes
    // with the engine, and the level manager saves the progress on the way.
    eng::AudioDevice::Install(nullptr);
#ifdef TD_HAS_IMGUI
    // The console draws with the window's renderer: it goes before the window does.
    sdl.SetOverlay(nullptr, nullptr);
    console.reset();
#endif
    engine.reset();
    return 0;
}

} // namespace app
