#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <glm/glm.hpp>

#include "engine/platform/Platform.h"

struct SDL_Window;
struct SDL_Renderer;
union SDL_Event;

namespace eng {

class SdlRenderer;
class GamepadInput;

struct SdlWindowOptions {
    glm::ivec2 size{0, 0}; // zero: the size remembered in the preferences, else a default
    bool hidden = false;   // for tests: no window on screen, and the software renderer
    // Game controllers start once the first frame is presented: looking for them goes through
    // every input device, which the first picture need not wait for.
    bool gamepadsAfterFirstFrame = false;
    std::string title = "Tumbledown";
};

// The game's window on SDL2: the event pump, a vsync renderer, and the window's size and
// fullscreen state remembered in PlayerPrefs ("WindowWidth", "WindowHeight",
// "WindowFullscreen"). F11 and Alt+Enter toggle fullscreen. Keys, the mouse, the first finger
// on a touch screen and game controllers (see GamepadInput) become InputEvents, with the pointer
// in output pixels, y up from the bottom-left.
class SdlPlatform : public Platform {
public:
    // Null, with SDL's reason in `error`, when there is no display to open a window on. An
    // explicit size or a hidden window is taken as asked: no remembered fullscreen.
    static std::unique_ptr<SdlPlatform> Create(const SdlWindowOptions& options, std::string& error);
    ~SdlPlatform() override;
    SdlPlatform(const SdlPlatform&) = delete;
    SdlPlatform& operator=(const SdlPlatform&) = delete;

    void Poll(InputEvents& events) override;
    // The renderer's output in pixels, which a high-DPI window makes larger than its size.
    glm::ivec2 ScreenSize() const override;
    void Render(Engine& engine) override;
    bool IsHeadless() const override { return false; }
    // Only "https://" addresses reach the browser; anything else is refused with one error line.
    bool OpenURL(const std::string& url) override;
    // False on a phone or in a browser, where the system closes the game.
    bool CanQuit() const override;

    // True while the window is minimised: the program then gives the engine no time.
    bool paused() const { return _paused; }
    bool fullscreen() const { return _fullscreen; }
    // True once the player has pressed a key, clicked or touched the window.
    bool gestured() const { return _gestured; }
    void SetFullscreen(bool on);
    // Draws the current frame again and writes it as a PNG.
    bool SaveScreenshot(const std::string& path);
    // F12 asks for one: the next drawn frame goes to <data folder>/screenshots/tumbledown-NNNN.png.
    bool screenshotRequested() const { return _screenshotRequested; }

    // A layer over the game such as the developer console: `filter` sees each input event
    // first and returns true to keep it from the game (window, quit and controller-attach events
    // always reach the platform too); `draw` runs after the game's frame, before presenting.
    using EventFilter = std::function<bool(const SDL_Event&)>;
    using OverlayDraw = std::function<void(Engine&)>;
    void SetOverlay(EventFilter filter, OverlayDraw draw);
    SDL_Window* window() const { return _window; }
    SDL_Renderer* renderer() const { return _renderer; }

    // Tests replace the browser; by default SDL_OpenURL.
    using UrlOpener = std::function<bool(const std::string&)>;
    void SetUrlOpener(UrlOpener opener) { _openUrl = std::move(opener); }

private:
    SdlPlatform(SDL_Window* window, SDL_Renderer* renderer, bool fullscreen, bool gamepadsNow);
    void Handle(const SDL_Event& event, InputEvents& events);
    void HandleKey(const SDL_Event& event, InputEvents& events);
    void HandleWindowEvent(const SDL_Event& event, InputEvents& events);
    glm::vec2 FromWindow(float x, float y) const;
    glm::vec2 FromTouch(float x, float y) const;
    void PointerDown(InputEvents& events, glm::vec2 position);
    void PointerUp(InputEvents& events, glm::vec2 position);
    void RememberSize();
    void SaveNumberedScreenshot();

    SDL_Window* _window = nullptr;
    SDL_Renderer* _renderer = nullptr;
    std::unique_ptr<SdlRenderer> _draw;
    std::unique_ptr<GamepadInput> _gamepads;
    EventFilter _filter;
    OverlayDraw _overlay;
    UrlOpener _openUrl;
    bool _paused = false;
    bool _screenshotRequested = false;
    bool _presented = false;
    bool _fullscreen = false;
    bool _gestured = false;
    bool _pointerDown = false;           // the mouse and the first finger share one pointer
    std::optional<std::int64_t> _finger; // the finger holding it down, if a finger does
    // A window dragged to a new size sends many sizes: the last one is saved once it settles.
    std::optional<glm::ivec2> _unsavedSize;
    std::uint64_t _sizeChangedAt = 0;
};

} // namespace eng
