#include "engine/services/RuntimePlatform.h"

#include <utility>

#if defined(__APPLE__)
#include <TargetConditionals.h>
#endif

namespace eng {

namespace {

// Handing out a reference lets Name and SetOverride share one value, created on first use.
std::optional<std::string>& Override() {
    static std::optional<std::string> name;
    return name;
}

const char* BuiltName() {
// A build can name its platform itself: the browser's page does.
#if defined(TD_PLATFORM_NAME)
    return TD_PLATFORM_NAME;
#elif defined(__ANDROID__)
    return RuntimePlatform::kAndroid;
#elif defined(__APPLE__)
#if TARGET_OS_IPHONE
    return RuntimePlatform::kIPhone;
#else
    return "OSXPlayer";
#endif
#elif defined(_WIN32)
    return "WindowsPlayer";
#else
    return "LinuxPlayer";
#endif
}

} // namespace

std::string RuntimePlatform::Name() { return Override() ? *Override() : BuiltName(); }

void RuntimePlatform::SetOverride(std::optional<std::string> name) { Override() = std::move(name); }

} // namespace eng
