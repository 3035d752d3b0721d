#pragma once

#include <string>
#include <string_view>

#include <glm/glm.hpp>

namespace eng {

// A linear RGBA colour, each channel 0..1. Data writes it as "#rrggbb", "#rrggbbaa" or [r, g, b(, a)].
struct Color {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;

    constexpr Color() = default;
    constexpr Color(float red, float green, float blue, float alpha = 1.0f) : r(red), g(green), b(blue), a(alpha) {}
    explicit constexpr Color(const glm::vec4& v) : r(v.x), g(v.y), b(v.z), a(v.w) {}
    constexpr glm::vec4 ToVec4() const { return {r, g, b, a}; }

    // "#rrggbb" (opaque) or "#rrggbbaa"; false for anything else.
    static bool ParseHex(std::string_view text, Color& out);
    // "#rrggbbaa" when every channel is a whole step of 1/255; empty otherwise.
    std::string ToHex() const;

    bool operator==(const Color&) const = default;
};

} // namespace eng
