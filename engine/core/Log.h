#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include <spdlog/spdlog.h>

namespace eng {

enum class LogLevel { Trace, Debug, Info, Warn, Error, Off };

// The engine's log: one spdlog logger with a terminal sink (stderr), an optional file, and
// capture sinks that tests attach. Use the ENG_LOG_* macros: a line whose level is off evaluates
// neither its arguments nor its text.
class Log {
public:
    static spdlog::logger& Get();
    static bool Enabled(LogLevel level) { return Get().should_log(ToSpd(level)); }
    // The terminal shows the lines from `level` up (notices among them); Off shows nothing.
    static void SetLevel(LogLevel level);
    // The terminal shows only notices, as bare lines; the log goes to the file.
    static void NoticesOnly();
    // From now on every line from `level` up also goes to `path`. Each run starts the file
    // afresh and keeps the runs before it beside it (name.1.log, name.2.log), each file bounded.
    // False with the reason when the file cannot be written.
    static bool OpenFile(const std::string& path, LogLevel level, std::string& error);
    static void CloseFile();
    // Writes a finished text as is: braces in it are not placeholders.
    static void Write(LogLevel level, std::string_view text);
    // A line for the player (no display, no sound, a file refused): logged like any other, and
    // on the terminal however quiet it is, unless the log is off.
    static void Notice(LogLevel level, std::string_view text);

    static spdlog::level::level_enum ToSpd(LogLevel level);
};

// Collects every line written while it lives (at any level the logger lets through).
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    struct Line {
        LogLevel level;
        std::string text;
    };
    std::vector<Line> Lines() const;
    std::vector<std::string> Texts() const;
    // Lines whose text contains `part`.
    int Count(std::string_view part) const;
    bool Contains(std::string_view part) const { return Count(part) > 0; }
    void Clear();

private:
    class Sink;
    std::shared_ptr<Sink> _sink;
};

} // namespace eng

#define ENG_LOG_AT(lvl, ...)                                                                      \
    do {                                                                                          \
        if (::eng::Log::Enabled(lvl)) ::eng::Log::Get().log(::eng::Log::ToSpd(lvl), __VA_ARGS__); \
    } while (0)
#define ENG_LOG_TRACE(...) ENG_LOG_AT(::eng::LogLevel::Trace, __VA_ARGS__)
#define ENG_LOG_DEBUG(...) ENG_LOG_AT(::eng::LogLevel::Debug, __VA_ARGS__)
#define ENG_LOG_INFO(...) ENG_LOG_AT(::eng::LogLevel::Info, __VA_ARGS__)
#define ENG_LOG_WARN(...) ENG_LOG_AT(::eng::LogLevel::Warn, __VA_ARGS__)
#define ENG_LOG_ERROR(...) ENG_LOG_AT(::eng::LogLevel::Error, __VA_ARGS__)
// Not for hot paths: the text is made whatever the level.
#define ENG_NOTICE(lvl, ...) ::eng::Log::Notice(lvl, fmt::format(__VA_ARGS__))
