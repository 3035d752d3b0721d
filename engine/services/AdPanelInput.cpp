/*
 * Lets a showing local advertisement take the frame's input before others; with a different ads
 * service, or none, the cast gives null and the input passes on.
 */
#include "engine/services/AdPanelInput.h"

#include <algorithm>

#include "engine/services/LocalAdsService.h"
#include "engine/services/Services.h"

namespace eng {

bool AdPanelInput::Process(const InputEvents& events) {
    auto* ads = dynamic_cast<LocalAdsService*>(Services::AdsInUse());
    if (!ads || !ads->IsShowing()) return false;
    if (events.pointerPressed) Input::ClaimPointer();
    const bool keyPress = std::any_of(events.keysPressed.begin(), events.keysPressed.end(), [](KeyCode k) {
        return k == KeyCode::Return || k == KeyCode::Space || k == KeyCode::Escape;
    });
    Input::ClaimKeys();
    // Skipping on release keeps that release with the panel too.
    if ((events.pointerReleased || keyPress) && ads->CanSkip()) ads->Skip();
    return true;
}

} // namespace eng
