#include "engine/platform/sdl/SdlPlatform.h"

#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/storage/PlayerPrefs.h"
#include "tests/engine/storage/StorageTestFolder.h"

namespace {

// CTest pins the dummy video driver: a real window object and renderer, no display.
class SdlPlatformTest : public storage_test::StorageTest {
protected:
    // The expected pointer positions are worked out from this size: y is flipped within 300, and
    // finger positions are scaled by 400 and 300.
    static constexpr glm::ivec2 kSize{400, 300};

    std::unique_ptr<eng::SdlPlatform> Open(const eng::SdlWindowOptions& options = {kSize, true}) {
        std::string error;
        auto platform = eng::SdlPlatform::Create(options, error);
        EXPECT_TRUE(platform) << error;
        if (platform) Poll(*platform); // what SDL says about the new window itself
        return platform;
    }

    // Starts from a fresh InputEvents each time, so a result holds what this one poll found and
    // nothing from before.
    static eng::InputEvents Poll(eng::SdlPlatform& platform) {
        eng::InputEvents events;
        platform.Poll(events);
        return events;
    }

    // Fills in the state, scancode and key symbol so that they agree with each other, as in a real
    // key event. `repeat` is 1 for the events SDL sends while a key is held down.
    static SDL_Event Key(Uint32 type, SDL_Scancode code, Uint16 mod = KMOD_NONE, Uint8 repeat = 0) {
        SDL_Event e{};
        e.type = type;
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.key.repeat = repeat;
        e.key.keysym.scancode = code;
        e.key.keysym.sym = SDL_GetKeyFromScancode(code);
        e.key.keysym.mod = mod;
        return e;
    }

    // SDL_Event is a union, so motion and button events have to fill different members. `which`
    // tells a real mouse from one SDL makes up from touches, which carries SDL_TOUCH_MOUSEID.
    static SDL_Event Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.which = which;
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.which = which;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x;
            e.button.y = y;
        }
        return e;
    }

    // Finger positions are fractions of the window from 0 to 1 with y down, unlike the mouse's
    // pixels. The id tells fingers apart while several are down.
    static SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = 1;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        return e;
    }

    // The two data fields carry the new width and height for a change of size; the other window
    // events used here leave them at zero.
    static SDL_Event Window(Uint8 what, int data1 = 0, int data2 = 0) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        e.window.data1 = data1;
        e.window.data2 = data2;
        return e;
    }

    static SDL_Event Button(Uint32 type, SDL_GameControllerButton button) {
        SDL_Event e{};
        e.type = type;
        e.cbutton.button = static_cast<Uint8>(button);
        return e;
    }

    // SDL_PushEvent copies the event and returns 1 when it was queued, 0 when a filter dropped it
    // and a negative number on failure. A failed assertion leaves only this helper; the test goes
    // on.
    static void Push(std::vector<SDL_Event> events) {
        for (SDL_Event& e : events) ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }
};

using eng::KeyCode;

TEST_F(SdlPlatformTest, Create_OnTheDummyDriver_GivesAWindowOfTheAskedSize) {
    auto platform = Open();
    ASSERT_TRUE(platform);
    EXPECT_EQ(platform->ScreenSize(), kSize);
    EXPECT_FALSE(platform->IsHeadless());
    EXPECT_FALSE(platform->paused());
    EXPECT_FALSE(platform->fullscreen());
}

TEST_F(SdlPlatformTest, Create_WithoutAUsableVideoDriver_ReturnsNullWithSdlsReason) {
    // The value is copied before setenv, which may invalidate the pointer; afterwards the pointer
    // only tells whether the variable was set.
    const char* pinned = std::getenv("SDL_VIDEODRIVER");
    const std::string previous = pinned ? pinned : "";
    ::setenv("SDL_VIDEODRIVER", "no-such-display", 1);
    std::string error;
    auto platform = eng::SdlPlatform::Create({kSize, true}, error);
    if (pinned)
        ::setenv("SDL_VIDEODRIVER", previous.c_str(), 1);
    else
        ::unsetenv("SDL_VIDEODRIVER");
    EXPECT_FALSE(platform);
    // The reason must name the driver that was asked for, so that a player's report says what went
    // wrong.
    EXPECT_NE(error.find("no-such-display"), std::string::npos) << error;
}

// One script through one window: the pointer's state carries from step to step.
TEST_F(SdlPlatformTest, Poll_TurnsSdlEventsIntoInputEvents) {
    struct Step {
        const char* what;
        std::vector<SDL_Event> events;
        std::vector<KeyCode> pressed = {};
        std::vector<KeyCode> released = {};
        bool down = false, up = false;
        std::optional<glm::vec2> at = {}; // output pixels, y up
        bool quit = false;
        bool paused = false;
    };
    const Step steps[] = {
        {"W and the arrow",
         {Key(SDL_KEYDOWN, SDL_SCANCODE_W), Key(SDL_KEYDOWN, SDL_SCANCODE_UP)},
         {KeyCode::W, KeyCode::UpArrow}},
        {"releases", {Key(SDL_KEYUP, SDL_SCANCODE_W)}, {}, {KeyCode::W}},
        {"escape, tab, shift",
         {Key(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE), Key(SDL_KEYDOWN, SDL_SCANCODE_TAB),
          Key(SDL_KEYDOWN, SDL_SCANCODE_LSHIFT)},
         {KeyCode::Escape, KeyCode::Tab, KeyCode::LeftShift}},
        {"a held key's repeats are no presses", {Key(SDL_KEYDOWN, SDL_SCANCODE_UP, KMOD_NONE, 1)}},
        {"a key the game has no use for", {Key(SDL_KEYDOWN, SDL_SCANCODE_F5)}},
        {"the undo keys",
         {Key(SDL_KEYDOWN, SDL_SCANCODE_Z), Key(SDL_KEYDOWN, SDL_SCANCODE_BACKSPACE)},
         {KeyCode::Z, KeyCode::Backspace}},
        {"mouse press, y flipped", {Mouse(SDL_MOUSEBUTTONDOWN, 100, 50)}, {}, {}, true, false, glm::vec2(100, 250)},
        {"a second press while held is none",
         {Mouse(SDL_MOUSEBUTTONDOWN, 100, 50)},
         {},
         {},
         false,
         false,
         glm::vec2(100, 250)},
        {"mouse drag", {Mouse(SDL_MOUSEMOTION, 150, 60)}, {}, {}, false, false, glm::vec2(150, 240)},
        {"mouse release", {Mouse(SDL_MOUSEBUTTONUP, 160, 60)}, {}, {}, false, true, glm::vec2(160, 240)},
        {"mouse events made up from touches",
         {Mouse(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_TOUCH_MOUSEID), Mouse(SDL_MOUSEMOTION, 20, 20, SDL_TOUCH_MOUSEID)}},
        {"first finger down", {Finger(SDL_FINGERDOWN, 7, 0.25f, 0.25f)}, {}, {}, true, false, glm::vec2(100, 225)},
        {"a second finger and the mouse are ignored meanwhile",
         {Finger(SDL_FINGERDOWN, 8, 0.9f, 0.9f), Finger(SDL_FINGERMOTION, 8, 0.8f, 0.8f), Mouse(SDL_MOUSEMOTION, 5, 5),
          Mouse(SDL_MOUSEBUTTONUP, 5, 5)}},
        {"first finger moves", {Finger(SDL_FINGERMOTION, 7, 0.5f, 0.5f)}, {}, {}, false, false, glm::vec2(200, 150)},
        {"first finger lifts", {Finger(SDL_FINGERUP, 7, 0.5f, 0.0f)}, {}, {}, false, true, glm::vec2(200, 300)},
        {"gamepad d-pad, A, B and Start",
         {Button(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_DPAD_LEFT),
          Button(SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_DPAD_LEFT),
          Button(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_A),
          Button(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_B),
          Button(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_START),
          Button(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_X)},
         {KeyCode::LeftArrow, KeyCode::Return, KeyCode::Escape, KeyCode::Escape},
         {KeyCode::LeftArrow}},
        {"minimised", {Window(SDL_WINDOWEVENT_MINIMIZED)}, {}, {}, false, false, {}, false, true},
        {"restored", {Window(SDL_WINDOWEVENT_RESTORED)}},
        {"a press, then the window loses the focus before the release",
         {Mouse(SDL_MOUSEBUTTONDOWN, 40, 100), Window(SDL_WINDOWEVENT_FOCUS_LOST)},
         {},
         {},
         true,
         true,
         glm::vec2(40, 200)},
        {"quit", {SDL_Event{SDL_QUIT}}, {}, {}, false, false, {}, true},
    };
    auto platform = Open();
    ASSERT_TRUE(platform);
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        Push(step.events);
        const eng::InputEvents got = Poll(*platform);
        EXPECT_EQ(got.keysPressed, step.pressed);
        EXPECT_EQ(got.keysReleased, step.released);
        EXPECT_EQ(got.pointerPressed, step.down);
        EXPECT_EQ(got.pointerReleased, step.up);
        EXPECT_EQ(got.hasPointerPosition, step.at.has_value());
        if (step.at) {
            EXPECT_EQ(got.pointerPosition, *step.at);
        }
        EXPECT_EQ(got.quit, step.quit);
        EXPECT_EQ(platform->paused(), step.paused);
    }
}

TEST_F(SdlPlatformTest, FullscreenAndSize_AreToggledByKeys_AndRememberedInThePreferences) {
    {
        auto platform = Open();
        ASSERT_TRUE(platform);
        Push({Key(SDL_KEYDOWN, SDL_SCANCODE_F11)});
        EXPECT_EQ(Poll(*platform).keysPressed, std::vector<KeyCode>{KeyCode::F11});
        EXPECT_TRUE(platform->fullscreen());
        eng::PlayerPrefs::Reload(); // saved, not only set
        EXPECT_EQ(eng::PlayerPrefs::GetInt("WindowFullscreen"), 1);

        // Alt+Enter belongs to the window: no Return reaches the game.
        Push({Key(SDL_KEYDOWN, SDL_SCANCODE_LALT), Key(SDL_KEYDOWN, SDL_SCANCODE_RETURN, KMOD_LALT),
              Key(SDL_KEYUP, SDL_SCANCODE_RETURN, KMOD_LALT)});
        const eng::InputEvents altEnter = Poll(*platform);
        EXPECT_TRUE(altEnter.keysPressed.empty());
        EXPECT_TRUE(altEnter.keysReleased.empty());
        EXPECT_FALSE(platform->fullscreen());
        eng::PlayerPrefs::Reload();
        EXPECT_EQ(eng::PlayerPrefs::GetInt("WindowFullscreen"), 0);

        // A drag sends many sizes; the last one counts.
        Push({Window(SDL_WINDOWEVENT_SIZE_CHANGED, 640, 480), Window(SDL_WINDOWEVENT_SIZE_CHANGED, 700, 500)});
        Poll(*platform);
    }
    eng::PlayerPrefs::Reload(); // closing the window saved it
    EXPECT_EQ(eng::PlayerPrefs::GetInt("WindowWidth"), 700);
    EXPECT_EQ(eng::PlayerPrefs::GetInt("WindowHeight"), 500);

    // Without a size of its own, the next window opens as the last one was.
    {
        auto again = Open({});
        ASSERT_TRUE(again);
        EXPECT_EQ(again->ScreenSize(), glm::ivec2(700, 500));
        EXPECT_FALSE(again->fullscreen());
        again->SetFullscreen(true);
    }
    // The fullscreen size is the screen's, never the one to open a window at.
    eng::PlayerPrefs::Reload();
    EXPECT_EQ(eng::PlayerPrefs::GetInt("WindowWidth"), 700);
    auto third = Open({});
    ASSERT_TRUE(third);
    EXPECT_TRUE(third->fullscreen());
}

TEST_F(SdlPlatformTest, OpenURL_HandsOnlyHttpsAddressesToTheBrowser) {
    auto platform = Open();
    ASSERT_TRUE(platform);
    std::vector<std::string> opened;
    platform->SetUrlOpener([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    const std::string accepted[] = {"https://tumbledown.example/", "HTTPS://example.org/a?b=1&c=2"};
    for (const std::string& url : accepted) EXPECT_TRUE(platform->OpenURL(url)) << url;
    EXPECT_EQ(opened, std::vector<std::string>(std::begin(accepted), std::end(accepted)));

    const std::string refused[] = {"http://example.org/",
                                   "file:///etc/passwd",
                                   "javascript:alert(1)",
                                   "https://",
                                   "https://example.org/a b",
                                   "https://example.org/\nrm -rf ~",
                                   "mailto:a@b.c",
                                   ""};
    for (const std::string& url : refused) {
        eng::LogCapture log;
        EXPECT_FALSE(platform->OpenURL(url)) << url;
        const auto lines = log.Lines();
        ASSERT_EQ(lines.size(), 1u) << url;
        EXPECT_EQ(lines[0].level, eng::LogLevel::Error);
        EXPECT_NE(lines[0].text.find("refused to open"), std::string::npos);
        EXPECT_EQ(lines[0].text.find('\n'), std::string::npos) << "one line, whatever the address holds";
        if (url.find('\n') == std::string::npos) {
            EXPECT_NE(lines[0].text.find(url), std::string::npos);
        }
    }
    EXPECT_EQ(opened.size(), 2u);
}

// The game's window looks for controllers only after its first picture, at the next poll.
TEST_F(SdlPlatformTest, GameControllers_CanWaitForTheFirstFrame) {
    eng::SdlWindowOptions options{kSize, true};
    options.gamepadsAfterFirstFrame = true;
    auto platform = Open(options);
    ASSERT_TRUE(platform);
    // SDL_WasInit returns the started subsystems among those asked for, so zero means controller
    // support has not been started, although the window is open and was polled once by Open.
    EXPECT_EQ(SDL_WasInit(SDL_INIT_GAMECONTROLLER), 0u);
    // The engine owns the platform from here on, and its frames do the polling.
    eng::Engine engine(std::move(platform));
    engine.Frame(0.0f);
    EXPECT_EQ(SDL_WasInit(SDL_INIT_GAMECONTROLLER), 0u) << "not before the first frame is up";
    // The first frame has been shown by now, so the poll in this second one may start controller
    // support.
    engine.Frame(0.0f);
    EXPECT_NE(SDL_WasInit(SDL_INIT_GAMECONTROLLER), 0u);
}

// A virtual controller is attached, pressed and detached as a real one would be.
TEST_F(SdlPlatformTest, GameController_DpadAndStickPressArrows_OncePerPush) {
    // A hidden window never has the focus, and SDL keeps a controller's events from windows without it.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    auto platform = Open();
    ASSERT_TRUE(platform);
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "Test pad";
    const int device = SDL_JoystickAttachVirtualEx(&desc);
    ASSERT_GE(device, 0) << SDL_GetError();
    SDL_Joystick* joystick = SDL_JoystickOpen(device);
    ASSERT_TRUE(joystick) << SDL_GetError();
    Poll(*platform); // the platform opens the controller as it is attached

    struct Step {
        const char* what;
        std::function<void()> act;
        std::vector<KeyCode> pressed;
        std::vector<KeyCode> released;
    };
    const auto button = [&](SDL_GameControllerButton b, bool down) {
        return [=] { SDL_JoystickSetVirtualButton(joystick, b, down ? 1 : 0); };
    };
    const auto lean = [&](Sint16 x, Sint16 y) {
        return [=] {
            SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTX, x);
            SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTY, y);
        };
    };
    const Step steps[] = {
        {"d-pad up", button(SDL_CONTROLLER_BUTTON_DPAD_UP, true), {KeyCode::UpArrow}, {}},
        {"d-pad up let go", button(SDL_CONTROLLER_BUTTON_DPAD_UP, false), {}, {KeyCode::UpArrow}},
        {"A", button(SDL_CONTROLLER_BUTTON_A, true), {KeyCode::Return}, {}},
        {"A let go", button(SDL_CONTROLLER_BUTTON_A, false), {}, {KeyCode::Return}},
        {"Back is the undo key", button(SDL_CONTROLLER_BUTTON_BACK, true), {KeyCode::Backspace}, {}},
        {"Back let go", button(SDL_CONTROLLER_BUTTON_BACK, false), {}, {KeyCode::Backspace}},
        {"stick inside the dead zone", lean(12000, 0), {}, {}},
        {"stick pushed right", lean(30000, 4000), {KeyCode::RightArrow}, {}},
        {"pushed further, still one press", lean(32767, 12000), {}, {}},
        {"half way back is still the same push", lean(14000, 0), {}, {}},
        {"back to the centre", lean(2000, 0), {}, {KeyCode::RightArrow}},
        {"pushed up (SDL's y is down)", lean(0, -30000), {KeyCode::UpArrow}, {}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        const eng::InputEvents got = Poll(*platform);
        EXPECT_EQ(got.keysPressed, step.pressed);
        EXPECT_EQ(got.keysReleased, step.released);
    }
    // Pulled out with the stick still up: its arrow is let go, once.
    SDL_JoystickClose(joystick);
    ASSERT_EQ(SDL_JoystickDetachVirtual(device), 0) << SDL_GetError();
    EXPECT_EQ(Poll(*platform).keysReleased, std::vector<KeyCode>{KeyCode::UpArrow});
}

} // namespace
