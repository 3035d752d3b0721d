#include "engine/tilemap/TiledProperty.h"

#include <array>
#include <cmath>
#include <utility>

#include "engine/data/Color.h"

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

} // namespace

bool TiledProperty::AsBool(bool fallback) const {
    return type == Type::Bool && value.is_boolean() ? value.get<bool>() : fallback;
}

int64_t TiledProperty::AsInt(int64_t fallback) const {
    return type == Type::Int && value.is_number_integer() ? value.get<int64_t>() : fallback;
}

double TiledProperty::AsFloat(double fallback) const {
    // is_number also admits integers, so a Float property stored as 2 reads as 2.0.
    return (type == Type::Float || type == Type::Int) && value.is_number() ? value.get<double>() : fallback;
}

std::string TiledProperty::AsString(std::string fallback) const {
    bool textual = type == Type::String || type == Type::File || type == Type::Color;
    if (textual && value.is_string()) return value.get<std::string>();
    return fallback;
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
    Color c;
    if (!Color::ParseHex(text, c)) return false;
    // Rounds instead of truncating, so a product of 127.9999 still gives 128.
    auto byte = [](float channel) { return static_cast<uint8_t>(std::lround(channel * 255.0f)); };
    // Tiled puts alpha first when it writes it.
    out = text.size() == 9 ? TiledColor{byte(c.g), byte(c.b), byte(c.a), byte(c.r)}
                           : TiledColor{byte(c.r), byte(c.g), byte(c.b), 255};
    return true;
}

// The first of duplicate names wins. The pointer refers into items, so changing that vector can
// invalidate it.
const TiledProperty* TiledProperties::Find(std::string_view name) const {
    for (const auto& p : items)
        if (p.name == name) return &p;
    return nullptr;
}

} // namespace eng
