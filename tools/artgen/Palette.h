#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace artgen {

struct Rgba {
    uint8_t r = 0, g = 0, b = 0, a = 0;
    bool operator==(const Rgba&) const = default;
};

// A fault in an art or palette source; the message starts with "<file>:<line>: ".
struct ParseError {
    std::string message;
};

// Reads an included file by the name its include line gives; false when there is none.
using IncludeReader = std::function<bool(std::string_view name, std::string& text, std::string& label)>;

// The letters sprites are drawn with. '.' is always transparent and cannot be redefined.
class Palette {
public:
    static constexpr char kTransparent = '.';

    // Printable ASCII other than '.', '#' and space: '#' starts a comment.
    static bool IsLetter(char c);
    // "#rrggbb" or "#rrggbbaa".
    static std::optional<Rgba> ParseHex(std::string_view text);

    void Set(char letter, Rgba color);
    const Rgba* Find(char letter) const;
    bool Has(char letter) const { return letter == kTransparent || Find(letter); }

    // Letters that must stay apart to a colour-blind eye (the `distinct` line), in order.
    const std::vector<char>& distinct() const { return _distinct; }
    void AddDistinct(char letter) { _distinct.push_back(letter); }

    // Merges `other` in: its letters override ours.
    void Merge(const Palette& other);

    // A palette file: "X #rrggbb[aa]" (or "color X #..."), "distinct X Y ...", "include other.pal",
    // comments. Throws ParseError.
    static Palette Parse(std::string_view text, const std::string& label, const IncludeReader& include, int depth = 0);

private:
    std::array<std::optional<Rgba>, 128> _colors{};
    std::vector<char> _distinct;
};

// Reads <root>/<name>, refusing absolute names and "..".
bool ReadSource(const std::filesystem::path& root, std::string_view name, std::string& text, std::string& label);

// Splits a source line into words; a word starting with '#' ends it (a comment) unless
// `hexWord` is its place (a colour after the letter).
std::vector<std::string_view> Words(std::string_view line, size_t hexWord = SIZE_MAX);

} // namespace artgen
