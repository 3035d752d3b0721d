#include "game/core/DebugHelper.h"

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
        if (format[i] == '{') {
            size_t close = format.find('}', i + 1);
            if (close != std::string_view::npos && close > i + 1) {
                std::string_view digits = format.substr(i + 1, close - i - 1);
                bool numeric = digits.find_first_not_of("0123456789") == std::string_view::npos;
                if (numeric) {
                    size_t index = std::stoul(std::string(digits));
                    if (index < args.size()) {
                        out += args[index];
                        i = close;
                        continue;
                    }
                }
            }
        }
        out += format[i];
    }
    return out;
}

} // namespace game
