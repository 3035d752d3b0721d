#include "engine/core/NumberText.h"

#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdlib>

#include <fmt/format.h>

namespace eng {

NumberText::Read NumberText::ToDouble(std::string_view text, double& out) {
    // strtod takes more than from_chars does: leading blanks, a '+' and hexadecimal.
    const std::string_view digits = text.substr(!text.empty() && text[0] == '-' ? 1 : 0);
    if (digits.empty() || !(std::isdigit(static_cast<unsigned char>(digits[0])) || digits[0] == '.' ||
                            std::isalpha(static_cast<unsigned char>(digits[0]))))
        return Read::NotANumber;
    if (digits.size() > 1 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) return Read::NotANumber;
    const std::string copy(text); // strtod needs the terminator
    char* end = nullptr;
    errno = 0;
    const double value = std::strtod(copy.c_str(), &end);
    if (end != copy.c_str() + copy.size()) return Read::NotANumber;
    if (errno == ERANGE) return Read::OutOfRange;
    out = value;
    return Read::Ok;
}

bool NumberText::ToFloat(std::string_view text, float& out) {
    double value = 0.0;
    if (ToDouble(text, value) != Read::Ok) return false;
    if (std::isfinite(value) && std::fabs(value) > FLT_MAX) return false;
    out = static_cast<float>(value);
    return true;
}

std::string NumberText::Shortest(float value) { return fmt::format("{}", value); }

} // namespace eng
