#include "engine/ui/PortraitRect.h"

#include "engine/data/FieldVisitor.h"
#include "engine/input/Screen.h"
#include "engine/ui/RectTransform.h"

namespace eng {

void PortraitRect::Reflect(FieldVisitor& f) {
    f("anchorMin", anchorMin);
    f("anchorMax", anchorMax);
    f("pivot", pivot);
    f("anchoredPosition", anchoredPosition);
    f("sizeDelta", sizeDelta);
}

void PortraitRect::Awake() {
    if (const RectTransform* rect = GetComponent<RectTransform>())
        _landscape = {rect->anchorMin, rect->anchorMax, rect->pivot, rect->anchoredPosition, rect->sizeDelta};
    Apply();
}

void PortraitRect::Start() { Apply(); }

void PortraitRect::Update(float /*dt*/) {
    if ((Screen::height() > Screen::width()) != _portrait) Apply();
}

void PortraitRect::Apply() {
    RectTransform* rect = GetComponent<RectTransform>();
    if (!rect) return;
    _portrait = Screen::height() > Screen::width();
    const Layout layout = _portrait ? Layout{anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta} : _landscape;
    rect->anchorMin = layout.anchorMin;
    rect->anchorMax = layout.anchorMax;
    rect->pivot = layout.pivot;
    rect->anchoredPosition = layout.anchoredPosition;
    rect->sizeDelta = layout.sizeDelta;
}

} // namespace eng
