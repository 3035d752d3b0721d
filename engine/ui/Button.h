#pragma once

#include "engine/data/ConfigurableEvent.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace eng {

// A press-and-release control. onClick is wired in data and runs before the code listeners.
class Button : public Selectable, public IPointerDownHandler, public IPointerClickHandler {
    ENG_COMPONENT(Button)

public:
    void Reflect(FieldVisitor& f) override;
    void OnPointerDown(const PointerEventData& eventData) override;
    void OnPointerClick(const PointerEventData& eventData) override;

    // What a pointer down does: onPressed. Nothing while not interactable.
    void Press();
    // What a click does: onClick, then onClicked. Nothing while not interactable.
    void Click();

    ConfigurableEvent onClick;
    UiEvent<> onPressed;
    UiEvent<> onClicked;
};

} // namespace eng
