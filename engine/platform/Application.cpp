#include "engine/platform/Application.h"

#include "engine/core/Engine.h"

namespace eng {

bool Application::OpenURL(const std::string& url) { return Engine::Current().platform().OpenURL(url); }

bool Application::CanQuit() { return Engine::Current().platform().CanQuit(); }

void Application::Quit() { Engine::Current().RequestQuit(); }

} // namespace eng
