/*
 * Keeps the chosen index within the options and the caption in step with it. Clicks and code both
 * change the value through SetValue(), which alone notifies listeners.
 */
#include "engine/ui/Dropdown.h"

#include <algorithm>

#include "engine/data/FieldVisitor.h"

namespace eng {

void Dropdown::Reflect(FieldVisitor& f) {
    Selectable::Reflect(f);
    f("options", options);
    f("value", value);
    f("captionText", captionText);
}

void Dropdown::Awake() {
    // Loaded data may be out of range: 5 with three options becomes 2. The inner max keeps the
    // upper bound at 0 when there are no options.
    value = std::clamp(value, 0, std::max(static_cast<int>(options.size()) - 1, 0));
    RefreshCaption();
}

void Dropdown::OnPointerClick(const PointerEventData& /*eventData*/) {
    if (!IsInteractable() || options.empty()) return;
    // With three options, index 2 steps to 3 % 3 = 0.
    SetValue((value + 1) % static_cast<int>(options.size()));
}

void Dropdown::AddOptions(const std::vector<std::string>& more) {
    options.insert(options.end(), more.begin(), more.end());
    RefreshCaption();
}

void Dropdown::ClearOptions() {
    options.clear();
    // Set directly, so onValueChanged stays silent.
    value = 0;
    RefreshCaption();
}

void Dropdown::SetValue(int newValue) {
    newValue = std::clamp(newValue, 0, std::max(static_cast<int>(options.size()) - 1, 0));
    if (newValue == value) return;
    value = newValue;
    RefreshCaption();
    onValueChanged.Invoke(value);
}

void Dropdown::RefreshCaption() {
    Text* caption = captionText.Get();
    if (!caption) return;
    const bool valid = value >= 0 && value < static_cast<int>(options.size());
    caption->SetText(valid ? options[value] : std::string());
}

} // namespace eng
