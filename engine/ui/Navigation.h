#pragma once

#include <vector>

#include "engine/core/Ref.h"

namespace eng {

class GameObject;
struct InputEvents;

// Keyboard and gamepad focus among the interface's controls, driven by the engine each frame
// right after the pointer (EventSystem::Process); nothing registers with it.
//
// A control is an active object under shown canvases with an enabled pointer click or down
// handler (a Button, Toggle, Dropdown, or the title's start button) and a rect on screen; one
// whose Selectable is not interactable is skipped. Screen order is top to bottom, then left to
// right within a row.
//
// A page is a shown canvas with a sortingOrder of at least kPageSortingOrder (the level
// selection, the settings). The always-on layers sit below it (the HUD and the title and end
// screens at 0, the menu bar at 1). While a page is shown the focus stays on the top-most
// page's controls, else it ranges over every control.
//   - Tab moves to the next control, Shift+Tab to the previous one, wrapping round.
//   - The arrow keys move to the nearest control that way, but only while a page is shown:
//     otherwise they belong to the game, which swipes with them.
//   - Return or Space presses the focused control as a pointer press and release on it would.
//     With nothing focused it focuses the first control instead, so a gamepad (whose A button
//     is Return) can reach the controls without arrows.
//   - A pointer press drops the focus: the pointer is working the interface now.
class Navigation {
public:
    static constexpr int kPageSortingOrder = 10;

    static void Process(const InputEvents& events);
    // The focused control while it is still one in the current scope, else null. Drawn with a
    // highlight, so a keyboard player sees where the focus is.
    static GameObject* Focused();
    static void SetFocus(GameObject* control);
    // The controls the focus moves among now, in screen order.
    static std::vector<GameObject*> Controls();
    static bool PageShown();
    // Forgets the focus (a new engine).
    static void Reset();

private:
    static inline Ref<GameObject> _focused;
};

} // namespace eng
