#pragma once

#include <glm/glm.hpp>

namespace eng {

class GameObject;

// What the event system hands a pointer handler: where (screen pixels, y up) and the object hit.
struct PointerEventData {
    glm::vec2 position{0.0f};
    GameObject* target = nullptr;
};

// Components implement these beside Component to hear the pointer on their object or a child.
class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEventData& eventData) = 0;
};

class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEventData& eventData) = 0;
};

class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEventData& eventData) = 0;
};

} // namespace eng
