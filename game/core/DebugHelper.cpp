#include "game/core/DebugHelper.h"

#include <charconv>

#include "engine/core/GameObject.h"

namespace game {

void DebugHelper::Error(std::string_view str, const eng::GameObject* gameObject) {
    if (!ErrorEnabled()) return;
    std::string text(str);
    if (gameObject) text += " (object '" + gameObject->Name() + "')";
    eng::Log::Write(eng::LogLevel::Error, text);
}

std::string DebugHelper::Format(std::string_view format, const std::vector<std::string>& args) {
    std::string out;
    out.reserve(format.size());
    for (size_t i = 0; i < format.size(); ++i) {
        const char c = format[i];
        if ((c == '{' || c == '}') && i + 1 < format.size() && format[i + 1] == c) {
            out += c;
            ++i;
            continue;
        }
        if (c == '{') {
            const size_t close = format.find('}', i + 1);
            if (close != std::string_view::npos) {
                std::string_view digits = format.substr(i + 1, close - i - 1);
                size_t index = 0;
                // from_chars refuses an index too large to hold; such a placeholder stays text.
                auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
                if (!digits.empty() && error == std::errc{} && end == digits.data() + digits.size() &&
                    index < args.size()) {
                    out += args[index];
                    i = close;
                    continue;
                }
            }
        }
        out += c;
    }
    return out;
}

} // namespace game
