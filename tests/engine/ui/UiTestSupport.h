#pragma once

#include <string>

#include <glm/glm.hpp>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace ui_test {

inline eng::Canvas* MakeCanvas(const std::string& name, int sortingOrder = 0) {
    auto* canvas = eng::GameObject::Create(name)->AddComponent<eng::Canvas>();
    canvas->sortingOrder = sortingOrder;
    return canvas;
}

// A rect placed from its bottom-left corner inside its parent, in reference units.
inline eng::RectTransform* Place(eng::GameObject* object, glm::vec2 min, glm::vec2 size) {
    auto* rect = object->AddComponent<eng::RectTransform>();
    rect->anchorMin = rect->anchorMax = rect->pivot = glm::vec2(0.0f);
    rect->anchoredPosition = min;
    rect->sizeDelta = size;
    return rect;
}

// An image control under `parent`: what a press can land on.
inline eng::GameObject* Panel(eng::Component* parent, const std::string& name, glm::vec2 min, glm::vec2 size) {
    eng::GameObject* object = eng::GameObject::Create(name, parent->transform());
    Place(object, min, size);
    object->AddComponent<eng::Image>();
    return object;
}

} // namespace ui_test
