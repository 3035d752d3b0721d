/*
 * Passes a web address to the current engine's platform to open.
 */
#include "engine/platform/Application.h"

#include "engine/core/Engine.h"

namespace eng {

bool Application::OpenURL(const std::string& url) { return Engine::Current().platform().OpenURL(url); }

} // namespace eng
