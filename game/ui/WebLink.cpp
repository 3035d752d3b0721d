#include "game/ui/WebLink.h"

#include <string>

#include "engine/platform/Application.h"
#include "engine/services/Services.h"
#include "game/core/DebugHelper.h"

namespace game {

void WebLink::OnClick() {
    const std::string& url = eng::Services::Settings().webLinkUrl;
    // The address comes from a file: anything but a web page (file:, javascript:, a command)
    // must never reach the system's opener.
    if (!url.starts_with("https://")) {
        DebugHelper::Error("WebLink: refused to open '" + url + "': only https:// addresses are opened");
        return;
    }
    if (!eng::Application::OpenURL(url)) DebugHelper::Error("WebLink: the system could not open '" + url + "'");
}

} // namespace game
