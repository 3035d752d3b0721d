#pragma once

#include <string>
#include <string_view>

namespace eng {

// Decimal numbers in text, read and written the same way by every standard library the game
// builds with (the browser's has no floating-point from_chars or to_chars).
class NumberText {
public:
    enum class Read { Ok, NotANumber, OutOfRange };

    // The whole of `text` as one number, as from_chars reads it: an optional '-', digits with an
    // optional point and exponent, or inf and nan; no blanks, no '+', no hexadecimal. `out` is
    // set only when the result is Ok.
    static Read ToDouble(std::string_view text, double& out);
    // As ToDouble, and the number must fit a float.
    static bool ToFloat(std::string_view text, float& out);

    // The shortest text that reads back as exactly `value`.
    static std::string Shortest(float value);
};

} // namespace eng
