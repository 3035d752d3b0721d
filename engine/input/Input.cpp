#include "engine/input/Input.h"

#include <algorithm>

namespace eng {

bool Input::Has(const std::vector<KeyCode>& keys, KeyCode key) {
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

bool Input::GetKeyDown(KeyCode key) { return Has(_down, key); }
bool Input::GetKey(KeyCode key) { return Has(_held, key); }
bool Input::GetKeyUp(KeyCode key) { return Has(_up, key); }
bool Input::GetMouseButtonDown(int button) { return button == 0 && _pointerDown && !_pointerClaimed; }
bool Input::GetMouseButton(int button) { return button == 0 && _pointerHeld && !_pointerClaimed; }
bool Input::GetMouseButtonUp(int button) { return button == 0 && _pointerUp && !_pointerClaimed; }

void Input::ClaimPointer() { _pointerClaimed = true; }

void Input::ClaimKeys() {
    // Released keys stay held-free: only what this frame pressed is taken back.
    for (KeyCode k : _down) std::erase(_held, k);
    _down.clear();
    _up.clear();
}

void Input::BeginFrame(const InputEvents& events) {
    _down = events.keysPressed;
    _up = events.keysReleased;
    for (KeyCode k : _down)
        if (!Has(_held, k)) _held.push_back(k);
    std::erase_if(_held, [&](KeyCode k) { return Has(_up, k) && !Has(_down, k); });

    // A claim lasts through the frame of the release, so the game sees no half of the gesture.
    if (!_pointerHeld) _pointerClaimed = false;
    _pointerDown = events.pointerPressed;
    _pointerUp = events.pointerReleased;
    if (_pointerDown) _pointerHeld = true;
    if (_pointerUp) _pointerHeld = false;
    if (events.hasPointerPosition) _pointer = events.pointerPosition;
}

void Input::Reset() {
    _down.clear();
    _held.clear();
    _up.clear();
    _pointerDown = _pointerHeld = _pointerUp = _pointerClaimed = false;
    _pointer = glm::vec2(0.0f);
}

} // namespace eng
