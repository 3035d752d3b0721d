#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"

namespace eng {

namespace {

// The hits of one canvas, in depth-first order (bottom first).
struct Layer {
    int sortingOrder;
    int sceneOrder;
    std::vector<GameObject*> hits;
};

// One eligible graphic is enough. Its colour is not consulted, so a fully transparent one still
// takes the hit.
bool HitsGraphic(const GameObject& object, glm::vec2 point) {
    for (auto& c : object.components()) {
        auto* graphic = dynamic_cast<const Graphic*>(c.get());
        if (!graphic || !graphic->IsAlive() || !graphic->raycastTarget || !graphic->isActiveAndEnabled()) continue;
        const RectTransform* rect = graphic->rectTransform();
        if (rect && rect->ScreenRect().Contains(point)) return true;
    }
    return false;
}

// layer is -1 until a canvas is met, so graphics outside a canvas are never hit. It is an index
// and not a reference because nested canvases grow the vector, which may move its elements.
void Collect(GameObject& object, glm::vec2 point, int layer, std::vector<Layer>& layers) {
    if (!object.activeInHierarchy()) return;
    if (const Canvas* canvas = object.GetComponent<Canvas>()) {
        // A hidden canvas hides everything below it, nested canvases included.
        if (!canvas->isActiveAndEnabled()) return;
        layer = static_cast<int>(layers.size());
        layers.push_back({canvas->sortingOrder, layer, {}});
    }
    if (layer >= 0 && HitsGraphic(object, point)) layers[layer].hits.push_back(&object);
    const Transform* t = object.transform();
    for (int i = 0; i < t->childCount(); ++i) Collect(*t->GetChild(i)->gameObject(), point, layer, layers);
}

// The first object from `from` upward with an active and enabled component implementing T.
template <class T>
GameObject* FirstHandlerUpward(GameObject* from) {
    // Lets a press on a label reach the button that is its parent. Whether a control is
    // interactable is not asked here, so that test is left to the handler.
    for (Transform* t = from ? from->transform() : nullptr; t; t = t->parent())
        for (auto& c : t->gameObject()->components())
            if (c->IsAlive() && c->isActiveAndEnabled() && dynamic_cast<T*>(c.get())) return t->gameObject();
    return nullptr;
}

} // namespace

std::vector<GameObject*> EventSystem::RaycastAll(glm::vec2 screenPoint) {
    std::vector<GameObject*> result;
    if (!Engine::HasCurrent()) return result;
    Engine& engine = Engine::Current();
    std::vector<Layer> layers;
    // The persistent scene is walked second, so its canvases lie above the active scene's at an
    // equal sortingOrder.
    for (Scene* scene : {&engine.activeScene(), &engine.persistentScene()})
        for (auto& root : scene->roots()) Collect(*root, screenPoint, -1, layers);
    // sceneOrder differs for every layer, so there are no ties and an unstable sort still gives a
    // fixed order.
    std::sort(layers.begin(), layers.end(), [](const Layer& a, const Layer& b) {
        if (a.sortingOrder != b.sortingOrder) return a.sortingOrder > b.sortingOrder;
        return a.sceneOrder > b.sceneOrder;
    });
    for (const Layer& layer : layers) result.insert(result.end(), layer.hits.rbegin(), layer.hits.rend());
    return result;
}

// A hit counts even when nothing there handles pointer events.
bool EventSystem::IsPointerOverUi(glm::vec2 screenPoint) { return !RaycastAll(screenPoint).empty(); }

void EventSystem::Process(const InputEvents& events) {
    const glm::vec2 position = events.hasPointerPosition ? events.pointerPosition : glm::vec2(Input::mousePosition());
    if (events.pointerPressed) {
        _pressed = nullptr;
        _clickTarget = nullptr;
        const std::vector<GameObject*> hits = RaycastAll(position);
        if (!hits.empty()) {
            Input::ClaimPointer();
            GameObject* down = FirstHandlerUpward<IPointerDownHandler>(hits.front());
            GameObject* click = FirstHandlerUpward<IPointerClickHandler>(hits.front());
            _pressed = down ? down : click;
            _clickTarget = click;
            const PointerEventData data{position, hits.front()};
            if (down)
                DeliverPointerEvent<IPointerDownHandler>(*down, [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
        }
    }
    if (events.pointerReleased) {
        Ref<GameObject> pressed = _pressed;
        Ref<GameObject> click = _clickTarget;
        _pressed = nullptr;
        _clickTarget = nullptr;
        if (!pressed && !click) return;
        const std::vector<GameObject*> hits = RaycastAll(position);
        const PointerEventData data{position, hits.empty() ? nullptr : hits.front()};
        if (pressed)
            DeliverPointerEvent<IPointerUpHandler>(*pressed, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
        // A release over another control, or off the interface, is no click.
        if (click && !hits.empty() && FirstHandlerUpward<IPointerClickHandler>(hits.front()) == click.Get())
            DeliverPointerEvent<IPointerClickHandler>(*click, [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
    }
}

// A release that comes after this finds no target and delivers nothing.
void EventSystem::Reset() {
    _pressed = nullptr;
    _clickTarget = nullptr;
}

} // namespace eng
