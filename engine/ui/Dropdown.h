#pragma once

#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiEvent.h"

namespace eng {

// A choice among options, shown in captionText. Without a drawn list a click steps to the next
// option, wrapping round.
class Dropdown : public Selectable, public IPointerClickHandler {
    ENG_COMPONENT(Dropdown)

public:
    void Reflect(FieldVisitor& f) override;
    void Awake() override;
    void OnPointerClick(const PointerEventData& eventData) override;

    void AddOptions(const std::vector<std::string>& more);
    void ClearOptions();
    int GetValue() const { return value; }
    // Clamped to the options; notifies onValueChanged only when the value changes.
    void SetValue(int newValue);

    std::vector<std::string> options;
    int value = 0;
    Ref<Text> captionText;
    UiEvent<int> onValueChanged;

private:
    void RefreshCaption();
};

} // namespace eng
