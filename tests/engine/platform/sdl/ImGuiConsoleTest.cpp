// The console window is an optional part of the build: without ImGui there is nothing to test.
#ifdef TD_HAS_IMGUI

#include "engine/platform/sdl/ImGuiConsole.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/data/FieldVisitor.h"
#include "engine/services/Console.h"
#include "game/core/CommandRegistration.h"
#include "tests/support/EngineFixture.h"

namespace {

using eng::Console;

class Lamp : public eng::Component {
    ENG_COMPONENT(Lamp)
public:
    bool lit = true;
    float brightness = 0.75f;
    std::vector<int> phases{1, 2, 3};
    void Reflect(eng::FieldVisitor& f) override {
        f("lit", lit);
        f("brightness", brightness);
        f("phases", phases);
    }
};

SDL_Event Key(SDL_Keycode sym, SDL_Scancode scancode, Uint32 type = SDL_KEYDOWN, bool repeat = false) {
    SDL_Event event{};
    event.type = type;
    event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.key.repeat = repeat ? 1 : 0;
    event.key.keysym.sym = sym;
    event.key.keysym.scancode = scancode;
    return event;
}

SDL_Event Backquote(bool repeat = false) { return Key(SDLK_BACKQUOTE, SDL_SCANCODE_GRAVE, SDL_KEYDOWN, repeat); }

SDL_Event Text(const char* text) {
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    std::strncpy(event.text.text, text, sizeof(event.text.text) - 1);
    return event;
}

SDL_Event Click() {
    SDL_Event event{};
    event.type = SDL_MOUSEBUTTONDOWN;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.x = 320;
    event.button.y = 180;
    return event;
}

// A hidden window on SDL's software renderer (CTest pins the dummy video driver).
class ImGuiConsoleTest : public testsupport::EngineTest {
protected:
    static constexpr int kWidth = 800;
    static constexpr int kHeight = 450;

    void SetUp() override {
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        window = SDL_CreateWindow("console", 0, 0, kWidth, kHeight, SDL_WINDOW_HIDDEN);
        ASSERT_NE(window, nullptr) << SDL_GetError();
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
        ASSERT_NE(renderer, nullptr) << SDL_GetError();
        console = std::make_unique<eng::ImGuiConsole>(window, renderer);
    }

    void TearDown() override {
        console.reset();
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        // The console is process-wide: leave it empty and closed.
        Console& shared = Console::Instance();
        shared.SetLifecycleHandlers({}, {});
        shared.Close();
        for (auto& name : shared.CommandSetNames()) shared.UnregisterCommandSet(name);
        shared.ClearHistory();
    }

    // Clears to black, draws the console over it and counts the pixels it changed.
    int DrawAndCountLitPixels() {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        console->Draw(*engine);
        std::vector<std::uint32_t> pixels(static_cast<size_t>(kWidth) * kHeight);
        EXPECT_EQ(SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), kWidth * 4), 0)
            << SDL_GetError();
        int lit = 0;
        for (std::uint32_t p : pixels) lit += (p & 0xffffff) != 0;
        return lit;
    }

    bool Send(const SDL_Event& event) { return console->HandleEvent(event); }

    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<eng::ImGuiConsole> console;
};

TEST_F(ImGuiConsoleTest, BackquoteOpensAndCloses_RegisteringAndRemovingTheGamesCommandSets) {
    game::CommandRegistration::HookIntoConsole();
    Console& shared = Console::Instance();

    // Closed, the game gets everything but the backquote.
    EXPECT_FALSE(Send(Key(SDLK_a, SDL_SCANCODE_A)));
    EXPECT_FALSE(Send(Click()));
    EXPECT_FALSE(shared.IsRegistered(Console::kSampleCommands));

    EXPECT_TRUE(Send(Backquote()));
    EXPECT_TRUE(console->IsOpen());
    EXPECT_TRUE(shared.IsOpen());
    EXPECT_EQ(shared.CommandSetNames(),
              (std::vector<std::string>{"SampleCommands", "InspectionCommands", "ConsoleCommands"}));
    // The character the key also types goes nowhere, and a held key does not toggle again.
    EXPECT_TRUE(Send(Text("`")));
    EXPECT_TRUE(Send(Backquote(true)));
    EXPECT_TRUE(console->IsOpen());

    EXPECT_TRUE(Send(Backquote()));
    EXPECT_FALSE(console->IsOpen());
    EXPECT_FALSE(shared.IsOpen());
    EXPECT_EQ(shared.CommandSetNames(), (std::vector<std::string>{"InspectionCommands"}));
    EXPECT_TRUE(Send(Text("`")));

    // Going away while open closes the console, so its sets do not outlive the window.
    Send(Backquote());
    ASSERT_TRUE(shared.IsRegistered(Console::kSampleCommands));
    console.reset();
    EXPECT_FALSE(shared.IsOpen());
    EXPECT_FALSE(shared.IsRegistered(Console::kSampleCommands));
}

TEST_F(ImGuiConsoleTest, TypedLineRunsOnEnter_AndTheKeyboardStaysWithTheConsole) {
    game::CommandRegistration::HookIntoConsole();
    Send(Backquote());
    Send(Text("`"));
    // ImGui takes a few frames to hand the line the keyboard.
    for (int i = 0; i < 3; ++i) console->Draw(*engine);

    // The input line has the keyboard: keys typed into it must not also move the figure.
    EXPECT_TRUE(Send(Key(SDLK_UP, SDL_SCANCODE_UP)));
    EXPECT_TRUE(Send(Key(SDLK_UP, SDL_SCANCODE_UP, SDL_KEYUP)));
    EXPECT_TRUE(Send(Text("echo hi")));
    console->Draw(*engine);
    Send(Key(SDLK_RETURN, SDL_SCANCODE_RETURN));
    console->Draw(*engine);
    Send(Key(SDLK_RETURN, SDL_SCANCODE_RETURN, SDL_KEYUP));
    console->Draw(*engine);
    EXPECT_EQ(Console::Instance().History(), (std::vector<std::string>{"> echo hi", "hi"}));

    // The line is empty again and still has the keyboard for the next command.
    Send(Text("add 1 2"));
    console->Draw(*engine);
    Send(Key(SDLK_RETURN, SDL_SCANCODE_RETURN));
    console->Draw(*engine);
    Send(Key(SDLK_RETURN, SDL_SCANCODE_RETURN, SDL_KEYUP));
    ASSERT_EQ(Console::Instance().History().size(), 4u);
    EXPECT_EQ(Console::Instance().History()[2], "> add 1 2");
    EXPECT_EQ(Console::Instance().History()[3], "3");

    // Closed, it lets go of the keyboard.
    Send(Backquote());
    EXPECT_FALSE(Send(Key(SDLK_UP, SDL_SCANCODE_UP)));
}

TEST_F(ImGuiConsoleTest, DrawsTheObjectTreeAndTheSelectedObjectsFields_OnlyWhileOpen) {
    eng::GameObject* room = eng::GameObject::Create("Room");
    eng::GameObject* lampObject = eng::GameObject::Create("Lamp", room->transform());
    lampObject->AddComponent<Lamp>();
    eng::GameObject::Create("Dark", room->transform())->SetActive(false);
    engine->DontDestroyOnLoad(eng::GameObject::Create("Music"));
    Frames(1);

    EXPECT_EQ(DrawAndCountLitPixels(), 0) << "a closed console draws nothing over the game";

    Send(Backquote());
    console->Select(lampObject);
    for (int i = 0; i < 3; ++i) EXPECT_GT(DrawAndCountLitPixels(), 0);

    // A selected object that is destroyed leaves nothing behind to draw.
    engine->Destroy(lampObject);
    Frames(1);
    EXPECT_EQ(console->selected(), nullptr);
    EXPECT_GT(DrawAndCountLitPixels(), 0);
}

} // namespace

#endif
