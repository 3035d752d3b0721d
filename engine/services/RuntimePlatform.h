#pragma once

#include <optional>
#include <string>

namespace eng {

// The name of the platform the game runs on, as the services and analytics report it:
// "Android", "IPhonePlayer", "LinuxPlayer", "WindowsPlayer", "OSXPlayer", "WebGLPlayer" (the page).
class RuntimePlatform {
public:
    static constexpr const char* kAndroid = "Android";
    static constexpr const char* kIPhone = "IPhonePlayer";

    static std::string Name();
    static bool IsIPhone() { return Name() == kIPhone; }
    // Lets a tool or test act as another platform's build; nullopt goes back to the real one.
    static void SetOverride(std::optional<std::string> name);
};

} // namespace eng
