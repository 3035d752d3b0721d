#pragma once

#include <vector>

#include "engine/input/KeyCode.h"

union SDL_Event;
struct _SDL_GameController; // NOLINT(bugprone-reserved-identifier): SDL's own name for it

namespace eng {

struct InputEvents;

// Game controllers as keys: the d-pad and the left stick are the arrow keys (one press per push
// of the stick), A is Return, B and Start are Escape, Back is Backspace (undo). Controllers are
// opened as they are attached and closed as they go; with none attached nothing happens.
class GamepadInput {
public:
    // Starts SDL's controller support; without it (logged) there are simply no controllers.
    GamepadInput();
    ~GamepadInput();
    GamepadInput(const GamepadInput&) = delete;
    GamepadInput& operator=(const GamepadInput&) = delete;

    // True when the event was a controller's.
    bool Handle(const SDL_Event& event, InputEvents& events);
    int count() const { return static_cast<int>(_pads.size()); }

    // How far the stick must lean to press, and how far back to release (fractions of full).
    static constexpr float kPressAt = 0.5f;
    static constexpr float kReleaseAt = 0.3f;

private:
    struct Pad {
        int id; // the joystick instance id, which every event of the controller carries
        _SDL_GameController* controller;
        float x = 0.0f, y = 0.0f; // the left stick, y down as SDL reports it
        KeyCode stick = KeyCode::None;
    };

    void Open(int deviceIndex);
    void Close(int id, InputEvents& events);
    Pad* Find(int id);
    static void Lean(Pad& pad, InputEvents& events);

    bool _started = false;
    std::vector<Pad> _pads;
};

} // namespace eng
