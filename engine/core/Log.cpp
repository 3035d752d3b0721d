#include "engine/core/Log.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include <spdlog/sinks/base_sink.h>
#include <spdlog/sinks/rotating_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>

namespace eng {

// base_sink holds mutex_ while it calls sink_it_, so that method must not lock again. Snapshot and
// Reset are entered from outside and take the lock themselves.
class LogCapture::Sink final : public spdlog::sinks::base_sink<std::mutex> {
public:
    std::vector<Line> Snapshot() {
        std::lock_guard lock(mutex_);
        return lines;
    }
    void Reset() {
        std::lock_guard lock(mutex_);
        lines.clear();
    }

protected:
    std::vector<Line> lines;

    void sink_it_(const spdlog::details::log_msg& msg) override {
        LogLevel level = LogLevel::Info;
        switch (msg.level) {
        case spdlog::level::trace: level = LogLevel::Trace; break;
        case spdlog::level::debug: level = LogLevel::Debug; break;
        case spdlog::level::info: level = LogLevel::Info; break;
        case spdlog::level::warn: level = LogLevel::Warn; break;
        // Errors and critical messages both land here as Error.
        default: level = LogLevel::Error; break;
        }
        // The payload is only a view that lasts for this call, so its text is copied.
        lines.push_back({level, std::string(msg.payload.data(), msg.payload.size())});
    }
    void flush_() override {}
};

namespace {

// A run's file stays below this, and the file keeps this many runs before the current one.
constexpr std::size_t kFileBytes = std::size_t{512} * 1024;
constexpr std::size_t kRunsKept = 2;

struct Outputs {
    std::shared_ptr<spdlog::sinks::sink> terminal;
    std::shared_ptr<spdlog::sinks::sink> file;
    bool noticesOnly = false;
};

Outputs& outputs() {
    static Outputs o;
    return o;
}

// The logger lets through what any of its outputs wants.
void UpdateLoggerLevel(spdlog::logger& logger) {
    const Outputs& o = outputs();
    spdlog::level::level_enum level = o.terminal->level();
    if (o.file) level = std::min(level, o.file->level());
    logger.set_level(level);
}

} // namespace

spdlog::logger& Log::Get() {
    static std::shared_ptr<spdlog::logger> logger = [] {
        auto terminal = std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
        terminal->set_level(spdlog::level::info);
        outputs().terminal = terminal;
        auto l = std::make_shared<spdlog::logger>("tumbledown", terminal);
        l->set_pattern("[%L] %v");
        l->set_level(spdlog::level::info);
        // A crash keeps the warnings before it.
        l->flush_on(spdlog::level::warn);
        return l;
    }();
    return *logger;
}

void Log::SetLevel(LogLevel level) {
    spdlog::logger& logger = Get();
    outputs().noticesOnly = false;
    outputs().terminal->set_level(ToSpd(level));
    UpdateLoggerLevel(logger);
}

void Log::NoticesOnly() {
    SetLevel(LogLevel::Off);
    outputs().noticesOnly = true;
}

bool Log::OpenFile(const std::string& path, LogLevel level, std::string& error) {
    spdlog::logger& logger = Get();
    std::shared_ptr<spdlog::sinks::sink> sink;
    try {
        sink = std::make_shared<spdlog::sinks::rotating_file_sink_mt>(path, kFileBytes, kRunsKept, true);
    } catch (const spdlog::spdlog_ex& e) {
        error = e.what();
        return false;
    }
    sink->set_pattern("%Y-%m-%d %H:%M:%S.%e [%l] %v");
    sink->set_level(ToSpd(level));
    CloseFile();
    logger.sinks().push_back(sink);
    outputs().file = sink;
    UpdateLoggerLevel(logger);
    return true;
}

void Log::CloseFile() {
    spdlog::logger& logger = Get();
    std::shared_ptr<spdlog::sinks::sink> file = std::exchange(outputs().file, nullptr);
    if (!file) return;
    auto& sinks = logger.sinks();
    sinks.erase(std::remove(sinks.begin(), sinks.end(), file), sinks.end());
    UpdateLoggerLevel(logger);
}

void Log::Write(LogLevel level, std::string_view text) {
    if (Enabled(level)) Get().log(ToSpd(level), "{}", text);
}

void Log::Notice(LogLevel level, std::string_view text) {
    Write(level, text);
    if (outputs().noticesOnly) {
        std::fprintf(stderr, "%.*s\n", static_cast<int>(text.size()), text.data());
        std::fflush(stderr);
    }
}

spdlog::level::level_enum Log::ToSpd(LogLevel level) {
    switch (level) {
    case LogLevel::Trace: return spdlog::level::trace;
    case LogLevel::Debug: return spdlog::level::debug;
    case LogLevel::Info: return spdlog::level::info;
    case LogLevel::Warn: return spdlog::level::warn;
    case LogLevel::Error: return spdlog::level::err;
    case LogLevel::Off: return spdlog::level::off;
    }
    return spdlog::level::info;
}

LogCapture::LogCapture() : _sink(std::make_shared<Sink>()) { Log::Get().sinks().push_back(_sink); }

LogCapture::~LogCapture() {
    auto& sinks = Log::Get().sinks();
    // Pointers are compared, so other captures stay attached.
    sinks.erase(std::remove(sinks.begin(), sinks.end(), _sink), sinks.end());
}

std::vector<LogCapture::Line> LogCapture::Lines() const { return _sink->Snapshot(); }

std::vector<std::string> LogCapture::Texts() const {
    std::vector<std::string> out;
    for (auto& line : Lines()) out.push_back(line.text);
    return out;
}

int LogCapture::Count(std::string_view part) const {
    int n = 0;
    // A line counts once however often it contains the part.
    for (auto& line : Lines())
        if (line.text.find(part) != std::string::npos) ++n;
    return n;
}

void LogCapture::Clear() { _sink->Reset(); }

} // namespace eng
