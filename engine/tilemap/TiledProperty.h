#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace eng {

struct TiledColor {
    uint8_t r = 0, g = 0, b = 0, a = 255;
    friend bool operator==(const TiledColor&, const TiledColor&) = default;
};

// One custom property as Tiled writes it: {"name", "type", "value"}, plus "propertytype" for
// class values. The value is kept as JSON in a checked shape: a bool, an integer, a number, a
// string (string, file, colour "#RRGGBB" / "#AARRGGBB" or "" for unset), an integer object id
// (0 = none), or for a class an object of its members by name.
// Its implicit moves are noexcept (a string's and a json's are); clang-tidy 14 sees a throw it cannot reach.
class TiledProperty { // NOLINT(bugprone-exception-escape)
public:
    enum class Type { Bool, Int, Float, String, Color, File, Object, Class };

    std::string name;
    Type type = Type::String;
    std::string propertyType; // a class property's custom type name
    nlohmann::json value;

    // Each answers the fallback when the property is not of a fitting type.
    bool AsBool(bool fallback = false) const;
    int64_t AsInt(int64_t fallback = 0) const;
    double AsFloat(double fallback = 0.0) const;           // ints too
    std::string AsString(std::string fallback = {}) const; // string, file and colour
    TiledColor AsColor(TiledColor fallback = {}) const;
    int AsObjectId() const; // 0 when not an object reference

    // From Tiled's spelling: "bool", "int", "float", "string", "color", "file", "object", "class".
    static bool TypeFromName(std::string_view name, Type& out);
    // Parses "#RRGGBB" or "#AARRGGBB"; false for anything else.
    static bool ParseColor(std::string_view text, TiledColor& out);
};

// Properties in file order.
struct TiledProperties {
    std::vector<TiledProperty> items;

    const TiledProperty* Find(std::string_view name) const;
    bool empty() const { return items.empty(); }
    size_t size() const { return items.size(); }
};

} // namespace eng
