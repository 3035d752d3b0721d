#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace eng {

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

// Calls `call` on every active and enabled T of `object`. The handlers are listed first: one may
// add or destroy components.
template <class T, class Call>
void DeliverPointerEvent(GameObject& object, Call call) {
    std::vector<Ref<Component>> handlers;
    for (auto& c : object.components())
        if (dynamic_cast<T*>(c.get())) handlers.emplace_back(c.get());
    for (const Ref<Component>& c : handlers)
        if (c && c->isActiveAndEnabled()) call(*dynamic_cast<T*>(c.Get()));
}

} // namespace eng
