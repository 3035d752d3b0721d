#pragma once

#include <cstddef>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

struct SDL_Window;
struct SDL_Renderer;
union SDL_Event;

namespace eng {

class Engine;

// The developer console's window, drawn with Dear ImGui over the game: a line that runs
// Console commands above the lines they printed, the object tree of the loaded scenes and the
// Reflect fields of the selected object. The backquote key opens and closes it; opening and
// closing go through Console::Open/Close, which is what registers and removes the command sets.
// It owns the ImGui context, so one lives at a time.
class ImGuiConsole {
public:
    ImGuiConsole(SDL_Window* window, SDL_Renderer* renderer);
    ~ImGuiConsole();
    ImGuiConsole(const ImGuiConsole&) = delete;
    ImGuiConsole& operator=(const ImGuiConsole&) = delete;

    // True when the console took the event: the backquote key, and while open the keyboard
    // and mouse events its windows want. The game handles the rest.
    bool HandleEvent(const SDL_Event& event);
    // Draws onto the renderer's current target when open; call it after the game's frame is
    // drawn and before presenting.
    void Draw(Engine& engine);

    bool IsOpen() const { return _open; }
    void Open();
    void Close();

    // The object whose components the inspector shows (null for none).
    void Select(GameObject* object) { _selected = object; }
    GameObject* selected() const { return _selected.Get(); }

private:
    void DrawConsoleWindow();
    void DrawObjectsWindow(Engine& engine);
    void DrawNode(GameObject& object);
    void DrawInspector(GameObject& object);

    bool _open = false;
    bool _focusLine = false;     // put the keyboard on the input line at the next frame
    std::size_t _shownLines = 0; // history size at the last frame: new lines scroll to the end
    std::string _line;
    Ref<GameObject> _selected;
};

} // namespace eng
