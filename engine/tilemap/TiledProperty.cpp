#include "engine/tilemap/TiledProperty.h"

#include <array>
#include <utility>

namespace eng {

namespace {

constexpr std::array<std::pair<TiledProperty::Type, std::string_view>, 8> kTypeNames{{
    {TiledProperty::Type::Bool, "bool"},
    {TiledProperty::Type::Int, "int"},
    {TiledProperty::Type::Float, "float"},
    {TiledProperty::Type::String, "string"},
    {TiledProperty::Type::Color, "color"},
    {TiledProperty::Type::File, "file"},
    {TiledProperty::Type::Object, "object"},
    {TiledProperty::Type::Class, "class"},
}};

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

} // namespace

bool TiledProperty::AsBool(bool fallback) const {
    return type == Type::Bool && value.is_boolean() ? value.get<bool>() : fallback;
}

int64_t TiledProperty::AsInt(int64_t fallback) const {
    return type == Type::Int && value.is_number_integer() ? value.get<int64_t>() : fallback;
}

double TiledProperty::AsFloat(double fallback) const {
    return (type == Type::Float || type == Type::Int) && value.is_number() ? value.get<double>() : fallback;
}

std::string TiledProperty::AsString(std::string fallback) const {
    bool textual = type == Type::String || type == Type::File || type == Type::Color;
    return textual && value.is_string() ? value.get<std::string>() : fallback;
}

TiledColor TiledProperty::AsColor(TiledColor fallback) const {
    TiledColor color;
    if (type == Type::Color && value.is_string() && ParseColor(value.get_ref<const std::string&>(), color))
        return color;
    return fallback;
}

int TiledProperty::AsObjectId() const {
    return type == Type::Object && value.is_number_integer() ? value.get<int>() : 0;
}

bool TiledProperty::TypeFromName(std::string_view name, Type& out) {
    for (const auto& [t, n] : kTypeNames)
        if (n == name) {
            out = t;
            return true;
        }
    return false;
}

bool TiledProperty::ParseColor(std::string_view text, TiledColor& out) {
    if (text.size() != 7 && text.size() != 9) return false;
    if (text[0] != '#') return false;
    std::array<uint8_t, 4> bytes{};
    size_t count = (text.size() - 1) / 2;
    for (size_t i = 0; i < count; ++i) {
        int hi = HexDigit(text[1 + 2 * i]);
        int lo = HexDigit(text[2 + 2 * i]);
        if (hi < 0 || lo < 0) return false;
        bytes[i] = static_cast<uint8_t>(hi * 16 + lo);
    }
    // Tiled puts alpha first when it writes it.
    out = count == 4 ? TiledColor{bytes[1], bytes[2], bytes[3], bytes[0]}
                     : TiledColor{bytes[0], bytes[1], bytes[2], 255};
    return true;
}

const TiledProperty* TiledProperties::Find(std::string_view name) const {
    for (const auto& p : items)
        if (p.name == name) return &p;
    return nullptr;
}

} // namespace eng
