#pragma once

#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Object.h"

namespace eng {
class GameObject;
}

namespace game {

// The game's logging facade over the engine log. One switch silences all of it, and a line
// whose level is off builds no text, so hot paths may log freely.
class DebugHelper {
public:
    static inline bool bEnableDebug = true;

    static bool LogEnabled() { return bEnableDebug && eng::Log::Enabled(eng::LogLevel::Info); }
    static bool ErrorEnabled() { return bEnableDebug && eng::Log::Enabled(eng::LogLevel::Error); }

    static void Log(std::string_view str) {
        if (LogEnabled()) eng::Log::Write(eng::LogLevel::Info, str);
    }
    // The parts written one after another; the text is built only when the line is on, so
    // hot paths can log "moved " + n + " cells" for nothing.
    template <class First, class Second, class... Rest>
    static void Log(const First& first, const Second& second, const Rest&... rest) {
        if (!LogEnabled()) return;
        std::string text = ToText(first);
        text += ToText(second);
        ((text += ToText(rest)), ...);
        eng::Log::Write(eng::LogLevel::Info, text);
    }
    // Numbered placeholders: LogFormat("{0} of {1}", 3, 7).
    template <class... Args>
    static void LogFormat(std::string_view formatStr, const Args&... args) {
        if (LogEnabled()) eng::Log::Write(eng::LogLevel::Info, Format(formatStr, {ToText(args)...}));
    }
    static void Error(std::string_view str) {
        if (ErrorEnabled()) eng::Log::Write(eng::LogLevel::Error, str);
    }
    // Tied to a scene object: the line names it so the reader can find it.
    static void Error(std::string_view str, const eng::GameObject* gameObject);
    template <class... Args>
    static void ErrorFormat(std::string_view formatStr, const Args&... args) {
        if (ErrorEnabled()) eng::Log::Write(eng::LogLevel::Error, Format(formatStr, {ToText(args)...}));
    }

    // These write when the condition holds; none of them stops the program.
    static void Assert(bool condition, std::string_view str) {
        if (condition) Log(str);
    }
    template <class First, class... Args>
    static void Assert(bool condition, std::string_view formatStr, const First& first, const Args&... args) {
        if (condition) LogFormat(formatStr, first, args...);
    }
    static void AssertError(bool condition, std::string_view str) {
        if (condition) Error(str);
    }
    template <class First, class... Args>
    static void AssertError(bool condition, std::string_view formatStr, const First& first, const Args&... args) {
        if (condition) ErrorFormat(formatStr, first, args...);
    }

    // Replaces {0}, {1}, ... with the texts of the arguments; {{ and }} stand for single braces.
    // Other text, and placeholders without an argument, stay as they are.
    static std::string Format(std::string_view format, const std::vector<std::string>& args);

    // Texts as the game's messages show them: bools as True/False, engine objects by name.
    template <class T>
    static std::string ToText(const T& value) {
        if constexpr (std::is_same_v<T, const char*> || std::is_same_v<T, char*>) {
            return value ? std::string(value) : std::string();
        } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
            return std::string(std::string_view(value));
        } else if constexpr (std::is_same_v<T, bool>) {
            return value ? "True" : "False";
        } else if constexpr (std::is_pointer_v<T> &&
                             std::is_base_of_v<eng::Object, std::remove_cv_t<std::remove_pointer_t<T>>>) {
            return value ? value->Name() : "null";
        } else {
            std::ostringstream out;
            out << value;
            return out.str();
        }
    }
};

} // namespace game
