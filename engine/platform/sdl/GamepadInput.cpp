#include "engine/platform/sdl/GamepadInput.h"

#include <algorithm>
#include <cmath>

#include <SDL.h>

#include "engine/core/Log.h"
#include "engine/input/Input.h"

namespace eng {

namespace {

KeyCode ButtonKey(Uint8 button) {
    switch (button) {
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return KeyCode::UpArrow;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return KeyCode::DownArrow;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return KeyCode::LeftArrow;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return KeyCode::RightArrow;
    case SDL_CONTROLLER_BUTTON_A: return KeyCode::Return;
    case SDL_CONTROLLER_BUTTON_B:
    case SDL_CONTROLLER_BUTTON_START: return KeyCode::Escape;
    case SDL_CONTROLLER_BUTTON_BACK: return KeyCode::Backspace;
    default: return KeyCode::None;
    }
}

// The negative side of the range is one step longer: -32768 / 32767 is slightly below -1, and the
// clamp brings it back to -1.
float AxisFraction(Sint16 value) { return std::clamp(static_cast<float>(value) / 32767.0f, -1.0f, 1.0f); }

} // namespace

GamepadInput::GamepadInput() {
    _started = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (!_started) ENG_LOG_WARN("no game controllers: {}", SDL_GetError());
}

GamepadInput::~GamepadInput() {
    // Controllers are closed while the subsystem is still running, and the subsystem is quit only
    // if the constructor started it.
    for (const Pad& pad : _pads) SDL_GameControllerClose(pad.controller);
    if (_started) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

bool GamepadInput::Handle(const SDL_Event& event, InputEvents& events) {
    switch (event.type) {
    case SDL_CONTROLLERDEVICEADDED: Open(event.cdevice.which); return true;
    case SDL_CONTROLLERDEVICEREMOVED: Close(event.cdevice.which, events); return true;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
        const KeyCode key = ButtonKey(event.cbutton.button);
        if (key == KeyCode::None) return true;
        (event.type == SDL_CONTROLLERBUTTONDOWN ? events.keysPressed : events.keysReleased).push_back(key);
        return true;
    }
    case SDL_CONTROLLERAXISMOTION: {
        Pad* pad = Find(event.caxis.which);
        if (!pad) return true;
        if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX)
            pad->x = AxisFraction(event.caxis.value);
        else if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY)
            pad->y = AxisFraction(event.caxis.value);
        else
            return true;
        Lean(*pad, events);
        return true;
    }
    default: return false;
    }
}

void GamepadInput::Open(int deviceIndex) {
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    if (!controller) {
        ENG_LOG_WARN("cannot open game controller {}: {}", deviceIndex, SDL_GetError());
        return;
    }
    const int id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
    // SDL hands out the same controller again for a device it has open, counting the opens.
    if (Find(id)) {
        // Gives back the extra open just counted; the pad already in the list keeps its own.
        SDL_GameControllerClose(controller);
        return;
    }
    _pads.push_back({id, controller});
    const char* name = SDL_GameControllerName(controller);
    ENG_LOG_INFO("game controller attached: {}", name ? name : "unnamed");
}

void GamepadInput::Close(int id, InputEvents& events) {
    Pad* pad = Find(id);
    if (!pad) return;
    // A stick held as it goes must not leave its arrow held down.
    if (pad->stick != KeyCode::None) events.keysReleased.push_back(pad->stick);
    SDL_GameControllerClose(pad->controller);
    // The pointer from Find is turned into an index for erase. The erase moves later pads, so pad
    // must not be used after it.
    _pads.erase(_pads.begin() + (pad - _pads.data()));
}

GamepadInput::Pad* GamepadInput::Find(int id) {
    auto it = std::find_if(_pads.begin(), _pads.end(), [id](const Pad& p) { return p.id == id; });
    return it == _pads.end() ? nullptr : &*it;
}

void GamepadInput::Lean(Pad& pad, InputEvents& events) {
    const float ax = std::abs(pad.x), ay = std::abs(pad.y);
    if (pad.stick != KeyCode::None) {
        // Held until the stick comes back near the centre: one push, one press.
        if (std::max(ax, ay) >= kReleaseAt) return;
        events.keysReleased.push_back(pad.stick);
        pad.stick = KeyCode::None;
        return;
    }
    if (std::max(ax, ay) <= kPressAt) return;
    // The axis leaning further picks the arrow, and a tie goes to the vertical one. With x at -0.7
    // and y at 0.6 the result is LeftArrow.
    if (ay >= ax)
        pad.stick = pad.y < 0.0f ? KeyCode::UpArrow : KeyCode::DownArrow;
    else
        pad.stick = pad.x < 0.0f ? KeyCode::LeftArrow : KeyCode::RightArrow;
    events.keysPressed.push_back(pad.stick);
}

} // namespace eng
