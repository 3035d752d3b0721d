#pragma once

#include "engine/core/Ref.h"
#include "engine/data/ConfigurableEvent.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace eng {

// An on/off control; a click flips it. The check mark object is shown exactly while on.
class Toggle : public Selectable, public IPointerClickHandler {
    ENG_COMPONENT(Toggle)

public:
    void Reflect(FieldVisitor& f) override;
    void Awake() override;
    void OnPointerClick(const PointerEventData& eventData) override;

    bool IsOn() const { return isOn; }
    // Notifies onValueChanged, then onToggle, only when the value changes.
    void SetIsOn(bool value);
    // For code restoring a saved setting: the listeners must not mistake it for the player.
    void SetIsOnWithoutNotify(bool value);

    bool isOn = true;
    Ref<GameObject> graphic;
    // Wired in data, run after the code listeners: a toggle that turns the sound on is heard.
    ConfigurableEvent onToggle;
    UiEvent<bool> onValueChanged;

private:
    void ShowGraphic();
};

} // namespace eng
