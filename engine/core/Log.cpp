/*
 * Routes engine logging through one spdlog logger that Log::Get creates on first use and the rest
 * of the code shares. Levels are converted to spdlog's by ToSpd and back inside the capture sink.
 * A LogCapture appends its own sink to that logger when constructed and takes it out when
 * destroyed; its queries work on a copy of the collected lines.
 */
#include "engine/core/Log.h"

#include <algorithm>

#include <spdlog/sinks/base_sink.h>
#include <spdlog/sinks/basic_file_sink.h>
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

spdlog::logger& Log::Get() {
    static std::shared_ptr<spdlog::logger> logger = [] {
        auto console = std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
        auto l = std::make_shared<spdlog::logger>("tumbledown", console);
        // This reaches only the sinks present now; AddFileSink sets its sink's own pattern.
        l->set_pattern("[%L] %v");
        l->set_level(spdlog::level::info);
        return l;
    }();
    return *logger;
}

void Log::SetLevel(LogLevel level) { Get().set_level(ToSpd(level)); }

void Log::AddFileSink(const std::string& path) {
    // The true truncates an existing file.
    auto sink = std::make_shared<spdlog::sinks::basic_file_sink_mt>(path, true);
    sink->set_pattern("%Y-%m-%d %H:%M:%S.%e [%l] %v");
    Get().sinks().push_back(sink);
}

void Log::Write(LogLevel level, std::string_view text) {
    if (Enabled(level)) Get().log(ToSpd(level), "{}", text);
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
