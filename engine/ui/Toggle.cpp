/*
 * Keeps an on/off value and its mark object in step, with clicks going through the setter that
 * notifies.
 */
#include "engine/ui/Toggle.h"

#include "engine/data/FieldVisitor.h"

namespace eng {

void Toggle::Reflect(FieldVisitor& f) {
    Selectable::Reflect(f);
    f("isOn", isOn);
    f("graphic", graphic);
    f("onToggle", onToggle);
}

void Toggle::Awake() { ShowGraphic(); }

void Toggle::OnPointerClick(const PointerEventData& /*eventData*/) {
    if (IsInteractable()) SetIsOn(!isOn);
}

void Toggle::SetIsOn(bool value) {
    if (value == isOn) return;
    SetIsOnWithoutNotify(value);
    // Value and mark are already updated here, so a listener that reads the toggle sees the new
    // state.
    onValueChanged.Invoke(isOn);
    onToggle.Invoke();
}

void Toggle::SetIsOnWithoutNotify(bool value) {
    isOn = value;
    ShowGraphic();
}

void Toggle::ShowGraphic() {
    if (GameObject* mark = graphic.Get()) mark->SetActive(isOn);
}

} // namespace eng
