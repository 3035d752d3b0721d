#include "app/WindowedGame.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "app/HeadlessGame.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/DeferredAudioDevice.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/data/SceneLoader.h"
#include "engine/platform/MainLoop.h"
#include "engine/platform/sdl/AudioLoader.h"
#include "engine/platform/sdl/ProgramAudio.h"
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

// Everything the window's game holds between frames, on the heap: in the browser the loop runs
// after RunWindowed has returned.
class WindowedRun {
public:
    WindowedRun(const WindowedOptions& options, std::unique_ptr<eng::SdlPlatform> platform)
        : _options(options), _sdl(*platform), _engine(std::make_unique<eng::Engine>(std::move(platform))) {
        // The sound card opens after the first frame: until it is ready sounds are dropped and
        // the music waits for it.
        auto deferred = std::make_unique<eng::DeferredAudioDevice>();
        _audio = deferred.get();
        eng::AudioDevice::Install(std::move(deferred));
        // The analytics database waits too: the events of the first frame are stored once it is up.
        _analytics = std::make_shared<eng::SqliteAnalyticsStore>();
        _analytics->HoldWrites();
        eng::Services::SetAnalytics(_analytics);
        // So do the start-up's saves of the preferences (the session count): three fsyncs.
        eng::PlayerPrefs::HoldSaves();
        eng::InstallSceneLoader();
        eng::SceneManager::LoadScene(kFirstScene);
#ifdef TD_HAS_IMGUI
        _console = std::make_unique<eng::ImGuiConsole>(_sdl.window(), _sdl.renderer());
        game::CommandRegistration::HookIntoConsole();
        _sdl.SetOverlay([this](const SDL_Event& event) { return _console->HandleEvent(event); },
                        [this](eng::Engine& e) { _console->Draw(e); });
#endif
        _last = std::chrono::steady_clock::now();
    }

    eng::LoopStep Frame() {
        ++_frame;
        if (_loader && !_audio->attached())
            if (auto device = _loader->Take()) _audio->Attach(std::move(device));
        const auto now = std::chrono::steady_clock::now();
        const float dt = std::min(std::chrono::duration<float>(now - _last).count(), kLongestFrame);
        _last = now;
        // The first frame builds the title: without it the window would stay blank for good.
        std::optional<eng::LogCapture> building;
        if (_frame == 1) building.emplace();
        // A minimised window keeps polling (to hear it come back) but gives the game no time.
        _engine->Frame(_sdl.paused() ? 0.0f : dt);
        Measure(std::chrono::steady_clock::now() - now);
        if (building && _engine->activeScene().rootCount() == 0) {
            std::string why = "nothing in it";
            for (const eng::LogCapture::Line& line : building->Lines())
                if (line.level >= eng::LogLevel::Error) {
                    why = line.text;
                    break;
                }
            ENG_NOTICE(eng::LogLevel::Error, "Cannot start: the scene '{}' cannot be built ({})", kFirstScene, why);
            _status = 2;
            return eng::LoopStep::Stop;
        }
        building.reset();
        if (_options.exitAfterFirstFrame) {
            // The line marks the moment for whoever measures start-up; shutting down is not start-up.
            std::printf("first frame\n");
            std::fflush(stdout);
            return eng::LoopStep::Stop;
        }
        if (_frame == 1) {
            _analytics->ReleaseWrites();
            eng::PlayerPrefs::ReleaseSaves();
        }
        // Once the first picture is up: loading the module beside the first frame slowed it down
        // more than the module took to load. Opening the card initialises SDL's audio, which must
        // not run beside other SDL start-up on this thread: the window's and the console's, then
        // the game controllers', which the second frame's poll starts.
        if (_frame >= 2 && !_loader && (!eng::ProgramAudio::WaitsForGesture() || _sdl.gestured()))
            _loader = eng::ProgramAudio::Start();
        if (_engine->quitRequested()) return eng::LoopStep::Stop;
        return _sdl.paused() ? eng::LoopStep::Idle : eng::LoopStep::Continue;
    }

    // The mixer goes first: it needs SDL, which the window's platform shuts down. A loader still
    // at work is waited for. The scene goes with the engine, and the level manager saves the
    // progress on the way.
    void Finish() {
        eng::AudioDevice::Install(nullptr);
        _loader.reset();
        // Before the scene goes, so that what it records on the way is stored after them.
        _analytics->ReleaseWrites();
        eng::PlayerPrefs::ReleaseSaves();
#ifdef TD_HAS_IMGUI
        // The console draws with the window's renderer: it goes before the window does.
        _sdl.SetOverlay(nullptr, nullptr);
        _console.reset();
#endif
        _engine.reset();
    }

    int status() const { return _status; }

private:
    // What a frame costs here, for comparing machines and builds: a debug line every 600 frames.
    void Measure(std::chrono::steady_clock::duration took) {
        if (!eng::Log::Enabled(eng::LogLevel::Debug)) return;
        const double ms = std::chrono::duration<double, std::milli>(took).count();
        _measuredMs += ms;
        _longestMs = std::max(_longestMs, ms);
        if (_frame % kMeasuredFrames != 0) return;
        ENG_LOG_DEBUG("Frames {}-{}: {:.2f} ms each on average, the longest {:.2f} ms", _frame - kMeasuredFrames + 1,
                      _frame, _measuredMs / kMeasuredFrames, _longestMs);
        _measuredMs = 0.0;
        _longestMs = 0.0;
    }

    static constexpr std::uint64_t kMeasuredFrames = 600;
    const WindowedOptions _options;
    eng::SdlPlatform& _sdl;
    std::unique_ptr<eng::Engine> _engine;
    eng::DeferredAudioDevice* _audio = nullptr;
    std::shared_ptr<eng::SqliteAnalyticsStore> _analytics;
#ifdef TD_HAS_IMGUI
    std::unique_ptr<eng::ImGuiConsole> _console;
#endif
    std::unique_ptr<eng::AudioLoader> _loader;
    std::chrono::steady_clock::time_point _last;
    std::uint64_t _frame = 0;
    double _measuredMs = 0.0;
    double _longestMs = 0.0;
    int _status = 0;
};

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
    auto run = std::make_shared<WindowedRun>(options, std::move(platform));
    eng::RunMainLoop([run] { return run->Frame(); }, [run] { run->Finish(); });
    return run->status();
}

} // namespace app
