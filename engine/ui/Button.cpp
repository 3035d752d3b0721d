/*
 * Turns pointer downs and clicks into the button's events through Press() and Click(), which code
 * can also call directly.
 */
#include "engine/ui/Button.h"

#include "engine/data/FieldVisitor.h"

namespace eng {

void Button::Reflect(FieldVisitor& f) {
    Selectable::Reflect(f);
    f("onClick", onClick);
}

void Button::OnPointerDown(const PointerEventData& /*eventData*/) { Press(); }

void Button::OnPointerClick(const PointerEventData& /*eventData*/) { Click(); }

void Button::Press() {
    if (!IsInteractable()) return;
    onPressed.Invoke();
}

void Button::Click() {
    // Tested once, so onClicked still runs if an onClick action makes the button non-interactable.
    if (!IsInteractable()) return;
    onClick.Invoke();
    onClicked.Invoke();
}

} // namespace eng
