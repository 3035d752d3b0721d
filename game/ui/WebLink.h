#pragma once

#include "engine/core/Component.h"

namespace game {

// Opens the game's web page (the "webLink" setting of the project) in the system's browser.
class WebLink : public eng::Component {
    ENG_COMPONENT(WebLink)

public:
    // Bound to a button in data. Only an https address is opened.
    void OnClick();
};

} // namespace game
