/*
 * Passes each pointer press on to OnPointerDownEvent's listeners, without its event data.
 */
#include "game/ui/GameStartButton.h"

namespace game {

void GameStartButton::OnPointerDown(const eng::PointerEventData& /*eventData*/) { OnPointerDownEvent.Invoke(); }

} // namespace game
