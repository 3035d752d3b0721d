#include "engine/ui/Navigation.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace eng {

namespace {

// A shown canvas. sceneOrder is also its index in s_layers, which TopPage() relies on.
struct Layer {
    int sortingOrder;
    int sceneOrder;
};

struct Control {
    GameObject* object;
    // Index into s_layers of the nearest canvas at or above the object.
    int layer;
    Rect rect;
};

// Reused from frame to frame: a player tabbing through a menu costs no allocation per press.
std::vector<Layer> s_layers;
std::vector<Control> s_found;
std::vector<Control> s_scope;

// Handling only the pointer up does not make something a control.
bool Handles(const Component& c) {
    return dynamic_cast<const IPointerClickHandler*>(&c) || dynamic_cast<const IPointerDownHandler*>(&c);
}

bool IsControl(const GameObject& object, Rect& rect) {
    bool handles = false;
    const RectTransform* rectTransform = nullptr;
    for (auto& c : object.components()) {
        if (!c->IsAlive() || !c->isActiveAndEnabled()) continue;
        // One enabled Selectable with interactable off rules out the whole object, even if another
        // of its components handles clicks.
        if (auto* selectable = dynamic_cast<const Selectable*>(c.get()); selectable && !selectable->interactable)
            return false;
        if (!rectTransform) rectTransform = dynamic_cast<const RectTransform*>(c.get());
        handles = handles || Handles(*c);
    }
    if (!handles || !rectTransform) return false;
    rect = rectTransform->ScreenRect();
    // A control with no width or height has nothing to show or aim at, so it is left out.
    return rect.size().x > 0.0f && rect.size().y > 0.0f;
}

// Controls outside a canvas keep layer -1 and are skipped. A nested canvas opens a layer of its
// own, so the controls below it no longer belong to the outer one.
void Collect(GameObject& object, int layer) {
    if (!object.activeInHierarchy()) return;
    if (const Canvas* canvas = object.GetComponent<Canvas>()) {
        if (!canvas->isActiveAndEnabled()) return;
        layer = static_cast<int>(s_layers.size());
        s_layers.push_back({canvas->sortingOrder, layer});
    }
    Rect rect;
    if (layer >= 0 && IsControl(object, rect)) s_found.push_back({&object, layer, rect});
    const Transform* t = object.transform();
    for (int i = 0; i < t->childCount(); ++i) Collect(*t->GetChild(i)->gameObject(), layer);
}

// The top-most page's layer, or -1 when no page is shown.
int TopPage() {
    int top = -1;
    for (const Layer& l : s_layers) {
        if (l.sortingOrder < Navigation::kPageSortingOrder) continue;
        if (top < 0 || l.sortingOrder > s_layers[top].sortingOrder ||
            (l.sortingOrder == s_layers[top].sortingOrder && l.sceneOrder > s_layers[top].sceneOrder))
            top = l.sceneOrder;
    }
    return top;
}

// Fills s_scope with the controls the focus ranges over, in screen order; true when a page is shown.
bool Gather() {
    s_layers.clear();
    s_found.clear();
    s_scope.clear();
    if (!Engine::HasCurrent()) return false;
    Engine& engine = Engine::Current();
    for (Scene* scene : {&engine.activeScene(), &engine.persistentScene()})
        for (auto& root : scene->roots()) Collect(*root, -1);
    const int page = TopPage();
    for (const Control& c : s_found)
        if (page < 0 || c.layer == page) s_scope.push_back(c);

    // Rows first, top to bottom: a control joins the row of the one above it when its centre
    // lies within that one's half height. Then left to right inside each row.
    std::stable_sort(s_scope.begin(), s_scope.end(),
                     [](const Control& a, const Control& b) { return a.rect.center().y > b.rect.center().y; });
    for (size_t start = 0; start < s_scope.size();) {
        const Rect& anchor = s_scope[start].rect;
        size_t end = start + 1;
        while (end < s_scope.size() && anchor.center().y - s_scope[end].rect.center().y <= anchor.size().y * 0.5f)
            ++end;
        std::stable_sort(s_scope.begin() + static_cast<long>(start), s_scope.begin() + static_cast<long>(end),
                         [](const Control& a, const Control& b) { return a.rect.center().x < b.rect.center().x; });
        start = end;
    }
    return page >= 0;
}

int IndexOf(const GameObject* object) {
    for (size_t i = 0; i < s_scope.size(); ++i)
        if (s_scope[i].object == object) return static_cast<int>(i);
    return -1;
}

// The nearest control from `from` that way; controls straight ahead beat those off to the side.
int Nearest(int from, glm::vec2 direction) {
    const glm::vec2 origin = s_scope[from].rect.center();
    int best = -1;
    float bestScore = std::numeric_limits<float>::max();
    for (size_t i = 0; i < s_scope.size(); ++i) {
        const glm::vec2 d = s_scope[i].rect.center() - origin;
        // How far ahead the control lies. At 0.5 or less it counts as level or behind and is
        // passed over.
        const float along = glm::dot(d, direction);
        if (static_cast<int>(i) == from || along <= 0.5f) continue;
        // The sideways distance counts double. Going right, a control 100 ahead and level scores
        // 100, while one 60 ahead and 30 aside scores 60 + 2 * 30 = 120 and loses.
        const float score = along + 2.0f * std::abs(d.x * direction.y - d.y * direction.x);
        if (score < bestScore) {
            bestScore = score;
            best = static_cast<int>(i);
        }
    }
    return best;
}

// What a pointer press and release on the control would do.
void Activate(GameObject& object, const Rect& rect) {
    const Ref<GameObject> target(&object);
    const PointerEventData data{rect.center(), &object};
    DeliverPointerEvent<IPointerDownHandler>(object, [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
    if (target) DeliverPointerEvent<IPointerUpHandler>(*target, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
    if (target)
        DeliverPointerEvent<IPointerClickHandler>(*target, [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
}

} // namespace

void Navigation::Process(const InputEvents& events) {
    // Using the pointer drops the keyboard focus.
    if (events.pointerPressed) _focused = nullptr;
    for (const KeyCode key : events.keysPressed) {
        glm::vec2 direction{0.0f};
        switch (key) {
        case KeyCode::UpArrow: direction = {0.0f, 1.0f}; break;
        case KeyCode::DownArrow: direction = {0.0f, -1.0f}; break;
        case KeyCode::LeftArrow: direction = {-1.0f, 0.0f}; break;
        case KeyCode::RightArrow: direction = {1.0f, 0.0f}; break;
        case KeyCode::Tab:
        case KeyCode::Return:
        case KeyCode::Space: break;
        default: continue;
        }
        // Gathered again for each key, as the one before may have opened or closed a page.
        const bool page = Gather();
        if (s_scope.empty()) continue;
        const bool arrow = direction != glm::vec2(0.0f);
        // Without a page the arrows do nothing here, while Tab, Return and Space still work.
        if (arrow && !page) continue;
        const int current = IndexOf(_focused.Get());
        const int last = static_cast<int>(s_scope.size()) - 1;
        if (key == KeyCode::Tab) {
            const bool back = Input::GetKey(KeyCode::LeftShift) || Input::GetKey(KeyCode::RightShift);
            const int count = last + 1;
            // Adding last steps back by one modulo count. With four controls, going back from 0
            // gives (0 + 3) % 4 = 3, and forward from 3 gives 0.
            const int next = current < 0 ? (back ? last : 0) : (current + (back ? last : 1)) % count;
            _focused = s_scope[next].object;
        } else if (current < 0) {
            // With no reachable control focused, the key only places the focus, so a first Return
            // or Space presses nothing.
            _focused = s_scope.front().object;
        } else if (arrow) {
            // With nothing that way the focus stays where it is.
            if (const int next = Nearest(current, direction); next >= 0) _focused = s_scope[next].object;
        } else {
            Activate(*s_scope[current].object, s_scope[current].rect);
        }
    }
}

GameObject* Navigation::Focused() {
    if (!_focused) return nullptr;
    Gather();
    // A focused control that is out of reach reads as null but is not forgotten, so it has the
    // focus again once it can be reached.
    return IndexOf(_focused.Get()) >= 0 ? _focused.Get() : nullptr;
}

// The control is not checked here. One outside the current scope simply reads as unfocused.
void Navigation::SetFocus(GameObject* control) { _focused = control; }

std::vector<GameObject*> Navigation::Controls() {
    Gather();
    std::vector<GameObject*> result;
    for (const Control& c : s_scope) result.push_back(c.object);
    return result;
}

bool Navigation::PageShown() { return Gather(); }

void Navigation::Reset() { _focused = nullptr; }

} // namespace eng
