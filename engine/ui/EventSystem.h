#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Ref.h"

namespace eng {

class GameObject;
struct InputEvents;

// Routes the primary pointer to the interface. A press on a raycast target is the UI's: it
// claims the pointer so the game's swipe input never sees it. Driven by the engine each frame.
class EventSystem {
public:
    // The objects with a raycast target Graphic under the point, top-most first: canvases by
    // sortingOrder (equal: later in the scene on top), inside a canvas later in depth-first
    // order on top, so children cover their parent.
    static std::vector<GameObject*> RaycastAll(glm::vec2 screenPoint);
    // Called by the engine right after Input::BeginFrame.
    static void Process(const InputEvents& events);
    static bool IsPointerOverUi(glm::vec2 screenPoint);
    // Forgets the pressed state (a new engine).
    static void Reset();

private:
    static inline Ref<GameObject> _pressed;     // its up handlers hear the release
    static inline Ref<GameObject> _clickTarget; // its click handlers hear a release over it
};

} // namespace eng
