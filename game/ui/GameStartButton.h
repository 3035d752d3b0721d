#pragma once

#include "engine/core/Component.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/UiEvent.h"

namespace game {

// The title screen's start button: reports the press itself, not the release, so the game
// starts the moment the finger lands.
class GameStartButton : public eng::Component, public eng::IPointerDownHandler {
    ENG_COMPONENT(GameStartButton)

public:
    void OnPointerDown(const eng::PointerEventData& eventData) override;

    eng::UiEvent<> OnPointerDownEvent;
};

} // namespace game
