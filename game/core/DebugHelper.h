#pragma once

#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"

namespace eng {
class GameObject;
}

namespace game {

// The game's logging facade over the engine log. One switch silences it; and a line whose
// level is off builds no text, so hot paths may log freely.
class DebugHelper {
public:
    static inline bool bEnableDebug = true;

    static bool LogEnabled() { return bEnableDebug && eng::Log::Enabled(eng::LogLevel::Info); }
    static bool ErrorEnabled() { return bEnableDebug && eng::Log::Enabled(eng::LogLevel::Error); }

    // The parts are written one after another, as text.
    template <class... Parts>
    static void Log(const Parts&... parts) {
        if (LogEnabled()) eng::Log::Write(eng::LogLevel::Info, Concat(parts...));
    }
    template <class... Args>
    static void LogFormat(std::string_view format, const Args&... args) {
        if (LogEnabled()) eng::Log::Write(eng::LogLevel::Info, Format(format, {ToText(args)...}));
    }
    template <class... Parts>
    static void Error(const Parts&... parts) {
        if (ErrorEnabled()) eng::Log::Write(eng::LogLevel::Error, Concat(parts...));
    }
    // Tied to a scene object: the log names it so the reader can find it.
    static void Error(std::string_view str, const eng::GameObject* gameObject);
    template <class... Args>
    static void ErrorFormat(std::string_view format, const Args&... args) {
        if (ErrorEnabled()) eng::Log::Write(eng::LogLevel::Error, Format(format, {ToText(args)...}));
    }

    // These write when the condition holds; none of them stops the program.
    static void Assert(bool condition, std::string_view str) {
        if (condition) Log(str);
    }
    template <class First, class... Args>
    static void Assert(bool condition, std::string_view format, const First& first, const Args&... args) {
        if (condition) LogFormat(format, first, args...);
    }
    static void AssertError(bool condition, std::string_view str) {
        if (condition) Error(str);
    }
    template <class First, class... Args>
    static void AssertError(bool condition, std::string_view format, const First& first, const Args&... args) {
        if (condition) ErrorFormat(format, first, args...);
    }

    // Replaces {0}, {1}, ... with the texts of the arguments; other text, and placeholders
    // without an argument, stay as they are.
    static std::string Format(std::string_view format, const std::vector<std::string>& args);

    template <class T>
    static std::string ToText(const T& value) {
        if constexpr (std::is_convertible_v<const T&, std::string_view>) {
            return std::string(std::string_view(value));
        } else if constexpr (std::is_same_v<T, bool>) {
            return value ? "True" : "False";
        } else {
            std::ostringstream out;
            out << value;
            return out.str();
        }
    }

private:
    template <class... Parts>
    static std::string Concat(const Parts&... parts) {
        std::string text;
        (text.append(ToText(parts)), ...);
        return text;
    }
};

} // namespace game
