/*
 * Converts colours between hex text and float channels, one byte per channel at 255 steps.
 */
#include "engine/data/Color.h"

#include <cmath>

namespace eng {

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

} // namespace

bool Color::ParseHex(std::string_view text, Color& out) {
    if (text.size() != 7 && text.size() != 9) return false;
    if (text[0] != '#') return false;
    float channels[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    // Seven characters give three channels, so "#ff8000" reads as 1, 128/255 and 0 while alpha
    // keeps its preset 1. Nine characters give four.
    const size_t count = (text.size() - 1) / 2;
    for (size_t i = 0; i < count; ++i) {
        const int hi = HexDigit(text[1 + 2 * i]);
        const int lo = HexDigit(text[2 + 2 * i]);
        if (hi < 0 || lo < 0) return false;
        channels[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    // Written only once every digit has parsed, so a failed parse leaves the caller's colour
    // alone.
    out = Color(channels[0], channels[1], channels[2], channels[3]);
    return true;
}

std::string Color::ToHex() const {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text = "#";
    for (float channel : {r, g, b, a}) {
        const float scaled = channel * 255.0f;
        const float whole = std::round(scaled);
        // A channel of 0.5 scales to 127.5, half a step from 128, so the result is empty rather
        // than a rounded colour.
        if (whole < 0.0f || whole > 255.0f || std::abs(scaled - whole) > 1e-3f) return {};
        const int byte = static_cast<int>(whole);
        text += kDigits[byte / 16];
        text += kDigits[byte % 16];
    }
    return text;
}

} // namespace eng
