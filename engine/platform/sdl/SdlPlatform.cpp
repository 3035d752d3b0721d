#include "engine/platform/sdl/SdlPlatform.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <initializer_list>
#include <string_view>

#include <SDL.h>
#include <fmt/format.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/sdl/GamepadInput.h"
#include "engine/platform/sdl/SdlRenderer.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/PlayerPrefs.h"

namespace eng {

namespace {

constexpr const char* kWidthKey = "WindowWidth";
constexpr const char* kHeightKey = "WindowHeight";
constexpr const char* kFullscreenKey = "WindowFullscreen";
// The game is played in landscape: the world's 180-pixel-high image needs the width.
constexpr glm::ivec2 kDefaultSize{1280, 720};
// Below this the pixel camera's 180-pixel target would have to shrink.
constexpr int kMinimumSide = 180;
// Dragging a window edge sends a stream of sizes. Each one restarts this wait, so the preferences
// are written once the size has settled.
constexpr std::uint64_t kSaveSizeAfterMs = 500;

// Keys by their place on the keyboard, so WASD is where it should be on any layout.
KeyCode KeyFor(SDL_Scancode code) {
    switch (code) {
    case SDL_SCANCODE_UP: return KeyCode::UpArrow;
    case SDL_SCANCODE_DOWN: return KeyCode::DownArrow;
    case SDL_SCANCODE_LEFT: return KeyCode::LeftArrow;
    case SDL_SCANCODE_RIGHT: return KeyCode::RightArrow;
    case SDL_SCANCODE_SPACE: return KeyCode::Space;
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER: return KeyCode::Return;
    case SDL_SCANCODE_ESCAPE: return KeyCode::Escape;
    case SDL_SCANCODE_GRAVE: return KeyCode::Backquote;
    case SDL_SCANCODE_R: return KeyCode::R;
    case SDL_SCANCODE_W: return KeyCode::W;
    case SDL_SCANCODE_A: return KeyCode::A;
    case SDL_SCANCODE_S: return KeyCode::S;
    case SDL_SCANCODE_D: return KeyCode::D;
    case SDL_SCANCODE_TAB: return KeyCode::Tab;
    case SDL_SCANCODE_LSHIFT: return KeyCode::LeftShift;
    case SDL_SCANCODE_RSHIFT: return KeyCode::RightShift;
    case SDL_SCANCODE_F11: return KeyCode::F11;
    case SDL_SCANCODE_Z: return KeyCode::Z;
    case SDL_SCANCODE_BACKSPACE: return KeyCode::Backspace;
    // HandleKey drops None, so a key has to be listed above to reach the game as a key press.
    default: return KeyCode::None;
    }
}

// The remembered size, or the default, made to fit the screen it opens on.
glm::ivec2 StartSize() {
    glm::ivec2 size{PlayerPrefs::GetInt(kWidthKey, 0), PlayerPrefs::GetInt(kHeightKey, 0)};
    // Zero stands for nothing remembered. One bad side replaces both, so a stored width is never
    // paired with a default height.
    if (size.x <= 0 || size.y <= 0) size = kDefaultSize;
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
        // The cap of 1 means the window shrinks but never grows. For 1280x720 on a usable 1024x700
        // the ratios are 0.8 and about 0.97, so 0.8 wins and gives 1024x576, keeping the shape.
        const float fit = std::min({1.0f, static_cast<float>(usable.w) / static_cast<float>(size.x),
                                    static_cast<float>(usable.h) / static_cast<float>(size.y)});
        size = glm::ivec2(glm::vec2(size) * fit);
    }
    // The minimum comes last, so it wins over the fit on a very small screen.
    return glm::max(size, glm::ivec2(kMinimumSide));
}

bool IsHttps(const std::string& url) {
    constexpr std::string_view scheme = "https://";
    // The scheme alone, with nothing after it, is refused as well. The check also keeps the loop
    // below within the string.
    if (url.size() <= scheme.size()) return false;
    for (size_t i = 0; i < scheme.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(url[i])) != scheme[i]) return false;
    // No blanks or control characters: they have no place in an address and may fool a browser.
    return std::none_of(url.begin(), url.end(), [](char c) {
        // Where char is signed, bytes from 0x80 up would be negative and count as blanks without
        // this cast.
        const auto u = static_cast<unsigned char>(c);
        return u <= 0x20 || u == 0x7f;
    });
}

// The address as it may appear in the log: one line, whatever it holds.
std::string Printable(const std::string& url) {
    // Works on a copy, and a newline becomes '?'. Bytes from 0x80 up stay, so UTF-8 text remains
    // readable.
    std::string shown = url;
    for (char& c : shown)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
    return shown;
}

bool OpenInBrowser(const std::string& url) {
    if (SDL_OpenURL(url.c_str()) == 0) return true;
    ENG_LOG_ERROR("cannot open {}: {}", url, SDL_GetError());
    return false;
}

// On a desktop Unix a window needs an X or Wayland display; asking SDL anyway only has its
// drivers complain on the terminal before it settles on an invisible window. A driver named in
// SDL_VIDEODRIVER (tests, a console's KMSDRM) is taken at its word.
// A browser always has its canvas.
bool DisplayNamed() {
#if defined(__unix__) && !defined(__ANDROID__) && !defined(__APPLE__) && !defined(__EMSCRIPTEN__)
    const char* named = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    if (named && *named) return true;
    for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY"})
        if (const char* value = SDL_getenv(variable); value && *value) return true;
    return false;
#else
    return true;
#endif
}

// SDL's own lines (a driver's warnings, the disk audio driver's banner) join the game's log
// instead of the terminal.
void SdlLine(void*, int, SDL_LogPriority priority, const char* message) {
    LogLevel level = LogLevel::Error;
    switch (priority) {
    case SDL_LOG_PRIORITY_VERBOSE:
    case SDL_LOG_PRIORITY_DEBUG: level = LogLevel::Debug; break;
    case SDL_LOG_PRIORITY_INFO: level = LogLevel::Info; break;
    case SDL_LOG_PRIORITY_WARN: level = LogLevel::Warn; break;
    default: break;
    }
    if (Log::Enabled(level)) Log::Get().log(Log::ToSpd(level), "SDL: {}", message ? message : "");
}

} // namespace

std::unique_ptr<SdlPlatform> SdlPlatform::Create(const SdlWindowOptions& options, std::string& error) {
    SDL_LogSetOutputFunction(&SdlLine, nullptr);
    if (!DisplayNamed()) {
        error = "neither DISPLAY nor WAYLAND_DISPLAY is set";
        return nullptr;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    // With no display to reach SDL falls back to its offscreen driver, whose window nobody sees.
    // Only asked for by name (tests, screenshots) is that a window.
    const char* chosen = SDL_GetCurrentVideoDriver();
    const char* named = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    if (chosen && std::string_view(chosen) == "offscreen" && !(named && *named)) {
        error = "none answered at DISPLAY or WAYLAND_DISPLAY";
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    const bool asked = options.size.x > 0 && options.size.y > 0;
    const glm::ivec2 size = asked ? options.size : StartSize();
    const bool fullscreen = !asked && !options.hidden && PlayerPrefs::GetInt(kFullscreenKey, 0) != 0;
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    if (fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_Window* window =
        SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.x, size.y, flags);
    if (!window) {
        error = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    SDL_SetWindowMinimumSize(window, kMinimumSide, kMinimumSide);

    // The dummy driver has only the software renderer, which is also the one that gives the
    // same pictures everywhere; a machine without a working accelerated one falls back to it.
    const char* driver = SDL_GetCurrentVideoDriver();
    const bool software = options.hidden || (driver && std::string_view(driver) == "dummy");
    SDL_Renderer* renderer = nullptr;
    if (!software)
        renderer = SDL_CreateRenderer(
            window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC | SDL_RENDERER_TARGETTEXTURE);
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
    if (!renderer) {
        error = SDL_GetError();
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    return std::unique_ptr<SdlPlatform>(
        new SdlPlatform(window, renderer, fullscreen, !options.gamepadsAfterFirstFrame));
}

// Takes over the window and the renderer, which the destructor destroys. Without gamepadsNow,
// _gamepads stays null until the first Poll after a presented frame.
SdlPlatform::SdlPlatform(SDL_Window* window, SDL_Renderer* renderer, bool fullscreen, bool gamepadsNow)
    : _window(window),
      _renderer(renderer),
      _draw(std::make_unique<SdlRenderer>(renderer)),
      _gamepads(gamepadsNow ? std::make_unique<GamepadInput>() : nullptr),
      _openUrl(OpenInBrowser),
      _fullscreen(fullscreen) {}

SdlPlatform::~SdlPlatform() {
    // A resize less than half a second old has not been written yet.
    if (_unsavedSize) RememberSize();
    // Reset by hand, because members are otherwise destroyed after this body, when the renderer
    // and the video subsystem are already gone.
    _gamepads.reset();
    _draw.reset();
    SDL_DestroyRenderer(_renderer);
    SDL_DestroyWindow(_window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// The events cover one poll only: whatever the caller left in them is cleared first.
void SdlPlatform::Poll(InputEvents& events) {
    events = {};
    // The controllers attached now announce themselves in this poll.
    if (!_gamepads && _presented) _gamepads = std::make_unique<GamepadInput>();
    SDL_Event event;
    while (SDL_PollEvent(&event)) Handle(event, events);
    if (_unsavedSize && SDL_GetTicks64() - _sizeChangedAt >= kSaveSizeAfterMs) RememberSize();
}

void SdlPlatform::Handle(const SDL_Event& event, InputEvents& events) {
    switch (event.type) {
    case SDL_QUIT: events.quit = true; return;
    case SDL_WINDOWEVENT: HandleWindowEvent(event, events); return;
    case SDL_CONTROLLERDEVICEADDED:
    case SDL_CONTROLLERDEVICEREMOVED:
        if (_gamepads) _gamepads->Handle(event, events);
        return;
    default: break;
    }
    // What a browser counts as the player's gesture, which it wants before it plays sound.
    if (event.type == SDL_KEYDOWN || event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_FINGERDOWN)
        _gestured = true;
    if (_filter && _filter(event)) return;
    if (_gamepads && _gamepads->Handle(event, events)) return;
    switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: HandleKey(event, events); return;
    // The mouse events SDL makes up from touches would press the pointer a second time.
    case SDL_MOUSEBUTTONDOWN:
        if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT && !_finger)
            PointerDown(events, FromWindow(static_cast<float>(event.button.x), static_cast<float>(event.button.y)));
        return;
    case SDL_MOUSEBUTTONUP:
        if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT && !_finger)
            PointerUp(events, FromWindow(static_cast<float>(event.button.x), static_cast<float>(event.button.y)));
        return;
    case SDL_MOUSEMOTION:
        if (event.motion.which == SDL_TOUCH_MOUSEID || _finger) return;
        events.hasPointerPosition = true;
        events.pointerPosition = FromWindow(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y));
        return;
    case SDL_FINGERDOWN:
        if (_pointerDown) return;
        _finger = event.tfinger.fingerId;
        PointerDown(events, FromTouch(event.tfinger.x, event.tfinger.y));
        return;
    case SDL_FINGERMOTION:
        if (_finger != event.tfinger.fingerId) return;
        events.hasPointerPosition = true;
        events.pointerPosition = FromTouch(event.tfinger.x, event.tfinger.y);
        return;
    case SDL_FINGERUP:
        if (_finger != event.tfinger.fingerId) return;
        _finger.reset();
        PointerUp(events, FromTouch(event.tfinger.x, event.tfinger.y));
        return;
    default: return;
    }
}

void SdlPlatform::HandleKey(const SDL_Event& event, InputEvents& events) {
    // Held keys repeat; the game wants one press per press.
    if (event.key.repeat) return;
    const SDL_Scancode code = event.key.keysym.scancode;
    const bool down = event.type == SDL_KEYDOWN;
    const bool altEnter = (code == SDL_SCANCODE_RETURN || code == SDL_SCANCODE_KP_ENTER) &&
                          (event.key.keysym.mod & KMOD_ALT);
    if (down && (altEnter || code == SDL_SCANCODE_F11)) SetFullscreen(!_fullscreen);
    if (down && code == SDL_SCANCODE_F12) _screenshotRequested = true;
    // Alt+Enter is the window's, not a press on the focused control.
    if (altEnter) return;
    const KeyCode key = KeyFor(code);
    if (key == KeyCode::None) return;
    (down ? events.keysPressed : events.keysReleased).push_back(key);
}

void SdlPlatform::HandleWindowEvent(const SDL_Event& event, InputEvents& events) {
    switch (event.window.event) {
    case SDL_WINDOWEVENT_MINIMIZED: _paused = true; break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED: _paused = false; break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        // The fullscreen size is the screen's, not one to open the window at next time.
        if (SDL_GetWindowFlags(_window) & SDL_WINDOW_FULLSCREEN) break;
        // Overwrites an earlier unsaved size, so the last one is what gets stored.
        _unsavedSize = glm::ivec2(event.window.data1, event.window.data2);
        _sizeChangedAt = SDL_GetTicks64();
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        // The release may happen where the window cannot hear it: let go now, where it was.
        if (_pointerDown && !_finger) {
            // With the flag cleared, a mouse-up that still arrives is ignored by PointerUp, so the
            // release is reported once. A finger keeps its press and ends it with its own
            // SDL_FINGERUP.
            _pointerDown = false;
            events.pointerReleased = true;
        }
        break;
    default: break;
    }
}

// Window units become output pixels, and y turns to count from the bottom. With a 1280x720 window
// and a 2560x1440 output, (100, 50) becomes (200, 1340).
glm::vec2 SdlPlatform::FromWindow(float x, float y) const {
    int w = 0, h = 0;
    SDL_GetWindowSize(_window, &w, &h);
    const glm::vec2 output(ScreenSize());
    const glm::vec2 scale = w > 0 && h > 0 ? output / glm::vec2(w, h) : glm::vec2(1.0f);
    return {x * scale.x, output.y - y * scale.y};
}

// SDL gives touches as fractions of the window, so no window size is needed: (0.5, 0.25) on a
// 1280x720 output is (640, 540).
glm::vec2 SdlPlatform::FromTouch(float x, float y) const {
    const glm::vec2 output(ScreenSize());
    return {x * output.x, (1.0f - y) * output.y};
}

void SdlPlatform::PointerDown(InputEvents& events, glm::vec2 position) {
    events.hasPointerPosition = true;
    events.pointerPosition = position;
    // Already pressed: the position moves, but no second press is reported.
    if (_pointerDown) return;
    _pointerDown = true;
    events.pointerPressed = true;
}

void SdlPlatform::PointerUp(InputEvents& events, glm::vec2 position) {
    // A release without a press is dropped, such as the one after focus loss has already let go.
    if (!_pointerDown) return;
    _pointerDown = false;
    events.pointerReleased = true;
    events.hasPointerPosition = true;
    events.pointerPosition = position;
}

glm::ivec2 SdlPlatform::ScreenSize() const {
    int w = 0, h = 0;
    // Output pixels can outnumber window units on a high-DPI screen. The window size is the
    // fallback when the renderer cannot tell.
    if (SDL_GetRendererOutputSize(_renderer, &w, &h) != 0) SDL_GetWindowSize(_window, &w, &h);
    return {w, h};
}

void SdlPlatform::Render(Engine& engine) {
    // Nobody sees a minimised window; drawing it would only spend the battery.
    if (_paused) return;
    _draw->Draw(engine);
    // Taken before the console draws: the picture is the game's.
    if (_screenshotRequested) {
        _screenshotRequested = false;
        SaveNumberedScreenshot();
    }
    if (_overlay) _overlay(engine);
    SDL_RenderPresent(_renderer);
    // Lets the next Poll create the gamepads if Create put them off.
    _presented = true;
}

void SdlPlatform::SaveNumberedScreenshot() {
    const std::filesystem::path folder = DataFolder::Path() / "screenshots";
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    std::filesystem::path file;
    // Takes the first free number, so 7 gives tumbledown-0007.png and a gap left by a deleted
    // picture is filled again. The error codes keep filesystem failures from throwing; the result
    // of SavePng decides what is logged.
    for (int n = 1; n < 100000; ++n) {
        file = folder / fmt::format("tumbledown-{:04}.png", n);
        if (!std::filesystem::exists(file, ec)) break;
    }
    if (_draw->SavePng(file.string()))
        ENG_LOG_INFO("Screenshot saved to {}", file.string());
    else
        ENG_LOG_ERROR("Screenshot could not be written to {}", file.string());
}

// The redraw leaves out the overlay and presents nothing, so the screen does not change.
bool SdlPlatform::SaveScreenshot(const std::string& path) {
    // What was presented is gone from the back buffer on most renderers: draw it again.
    if (Engine::HasCurrent()) _draw->Draw(Engine::Current());
    return _draw->SavePng(path);
}

bool SdlPlatform::OpenURL(const std::string& url) {
    if (!IsHttps(url)) {
        ENG_LOG_ERROR("refused to open \"{}\": only https:// addresses are opened", Printable(url));
        return false;
    }
    // The check sits in front of _openUrl, so it applies whichever function that member holds.
    return _openUrl(url);
}

bool SdlPlatform::CanQuit() const {
    const std::string_view platform = SDL_GetPlatform();
    return platform != "Android" && platform != "iOS" && platform != "Emscripten";
}

// _fullscreen and the stored setting change only after SDL has switched, so a failed attempt
// leaves both matching the window. Asking for the current state does nothing.
void SdlPlatform::SetFullscreen(bool on) {
    if (on == _fullscreen) return;
    // The windowed size first, before the screen's size replaces it.
    if (on && _unsavedSize) RememberSize();
    if (SDL_SetWindowFullscreen(_window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        ENG_LOG_WARN("cannot {} fullscreen: {}", on ? "enter" : "leave", SDL_GetError());
        return;
    }
    _fullscreen = on;
    PlayerPrefs::SetInt(kFullscreenKey, on ? 1 : 0);
    PlayerPrefs::Save();
}

// Replaces both halves together: the filter is asked in Handle, the drawing runs in Render on top
// of the game. An empty function turns its half off.
void SdlPlatform::SetOverlay(EventFilter filter, OverlayDraw draw) {
    _filter = std::move(filter);
    _overlay = std::move(draw);
}

// _unsavedSize must hold a value, which each caller checks first. Clearing it stops Poll and the
// destructor from writing the same size again.
void SdlPlatform::RememberSize() {
    const glm::ivec2 size = *_unsavedSize;
    _unsavedSize.reset();
    PlayerPrefs::SetInt(kWidthKey, size.x);
    PlayerPrefs::SetInt(kHeightKey, size.y);
    PlayerPrefs::Save();
}

} // namespace eng
