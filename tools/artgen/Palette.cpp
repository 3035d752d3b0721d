/*
 * Reads palette sources into a table from letters to colours, and holds the word splitter and the
 * file reader that go with it. Palette::Parse goes line by line: Words splits the line, and its
 * first word decides whether it is an include, a distinct list or a colour. An include is parsed
 * recursively and merged on the spot, so for a letter set twice the later line wins. The first
 * faulty line ends the parse with a ParseError.
 */
#include "tools/artgen/Palette.h"

#include <fstream>
#include <sstream>

namespace artgen {

namespace {

// The outermost file has depth 0 and an include at depth 8 is refused, so a file that includes
// itself ends in an error instead of endless recursion.
constexpr int kMaxIncludeDepth = 8;

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

[[noreturn]] void Fail(const std::string& label, int line, const std::string& what) {
    throw ParseError{label + ":" + std::to_string(line) + ": " + what};
}

} // namespace

// Bytes above 126 fail whether char is signed or not: as negative values they are below the space,
// as positive ones they are not below 127.
bool Palette::IsLetter(char c) { return c > ' ' && c < 127 && c != kTransparent && c != '#'; }

std::optional<Rgba> Palette::ParseHex(std::string_view text) {
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return std::nullopt;
    // Alpha starts opaque and is overwritten only by the nine-character form.
    uint8_t channels[4] = {0, 0, 0, 255};
    // i steps over digit pairs, after the '#': "#4a8c3f" fills channels 0 to 2 with 74, 140 and
    // 63.
    for (size_t i = 0; i + 1 < text.size(); i += 2) {
        const int hi = HexDigit(text[i + 1]), lo = HexDigit(text[i + 2]);
        if (hi < 0 || lo < 0) return std::nullopt;
        channels[i / 2] = static_cast<uint8_t>(hi * 16 + lo);
    }
    return Rgba{channels[0], channels[1], channels[2], channels[3]};
}

// The mask keeps the index within the 128 slots for any char value.
void Palette::Set(char letter, Rgba color) { _colors[static_cast<unsigned char>(letter) & 127] = color; }

const Rgba* Palette::Find(char letter) const {
    const auto& slot = _colors[static_cast<unsigned char>(letter) & 127];
    // The mask folds byte 0xC1 onto 'A' (0x41), so IsLetter must test the unmasked letter. The
    // pointer leads into this palette's own table: it must not outlive the palette, and a later
    // Set shows through it.
    return IsLetter(letter) && slot ? &*slot : nullptr;
}

void Palette::Merge(const Palette& other) {
    for (size_t i = 0; i < other._colors.size(); ++i)
        if (other._colors[i]) _colors[i] = other._colors[i];
    // Unlike colours, distinct letters are appended, and repeats stay in the list.
    _distinct.insert(_distinct.end(), other._distinct.begin(), other._distinct.end());
}

// The words are views into `line`, whose text must outlive them.
std::vector<std::string_view> Words(std::string_view line, size_t hexWord) {
    std::vector<std::string_view> out;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        if (i == line.size()) break;
        size_t end = i;
        while (end < line.size() && line[end] != ' ' && line[end] != '\t') ++end;
        const std::string_view word = line.substr(i, end - i);
        // hexWord counts from 0: with 1, "g #4a8c3f # grass" gives "g" and "#4a8c3f", and the
        // second '#' ends the line. A '#' inside a word does not end it.
        if (word.front() == '#' && out.size() != hexWord) break;
        out.push_back(word);
        i = end;
    }
    return out;
}

Palette Palette::Parse(std::string_view text, const std::string& label, const IncludeReader& include, int depth) {
    Palette palette;
    std::istringstream in{std::string(text)};
    std::string raw;
    int lineNo = 0;
    while (std::getline(in, raw)) {
        ++lineNo;
        // Words splits at spaces and tabs only, so the '\r' of a CRLF file would stick to the last
        // word.
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        std::vector<std::string_view> w = Words(raw, 1);
        if (!w.empty() && w[0] == "color") {
            // After "color" the colour is the third word, which the first split dropped as a
            // comment. Splitting again and removing "color" leaves the same shape as the short
            // form.
            w = Words(raw, 2);
            w.erase(w.begin());
        }
        if (w.empty()) continue;
        if (w[0] == "include") {
            if (w.size() != 2) Fail(label, lineNo, "expected \"include <file>\"");
            if (depth >= kMaxIncludeDepth) Fail(label, lineNo, "includes nest too deep (a cycle?)");
            std::string includedText, includedLabel;
            if (!include(w[1], includedText, includedLabel))
                Fail(label, lineNo, "cannot read the included file '" + std::string(w[1]) + "'");
            palette.Merge(Parse(includedText, includedLabel, include, depth + 1));
        } else if (w[0] == "distinct") {
            for (size_t i = 1; i < w.size(); ++i) {
                // Looks at the palette as built so far, so the letter must come from an earlier
                // line or include. '.' is refused, as Find knows no colour for it.
                if (w[i].size() != 1 || !palette.Find(w[i][0]))
                    Fail(label, lineNo, "distinct: '" + std::string(w[i]) + "' is not a letter defined above");
                palette.AddDistinct(w[i][0]);
            }
        } else if (w[0].size() == 1) {
            // A lone '#' never gets this far, since Words takes it for a comment; '.' does and is
            // refused here.
            if (!IsLetter(w[0][0])) Fail(label, lineNo, "'" + std::string(w[0]) + "' cannot be a palette letter");
            if (w.size() != 2) Fail(label, lineNo, "expected \"<letter> #rrggbb\" or \"<letter> #rrggbbaa\"");
            const std::optional<Rgba> color = ParseHex(w[1]);
            if (!color) Fail(label, lineNo, "'" + std::string(w[1]) + "' is not a colour (#rrggbb or #rrggbbaa)");
            palette.Set(w[0][0], *color);
        } else {
            Fail(label, lineNo, "unknown line '" + std::string(w[0]) + "'");
        }
    }
    return palette;
}

bool ReadSource(const std::filesystem::path& root, std::string_view name, std::string& text, std::string& label) {
    const std::filesystem::path relative(name);
    if (name.empty() || relative.is_absolute()) return false;
    // Compares whole path parts, so a name such as "a..b.pal" is still accepted.
    for (const auto& part : relative)
        if (part == "..") return false;
    const std::filesystem::path file = root / relative;
    std::error_code ec;
    // A missing file or a folder gives false, not an exception; text and label are set only on
    // success.
    if (!std::filesystem::is_regular_file(file, ec)) return false;
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    text = buffer.str();
    label = file.generic_string();
    return true;
}

} // namespace artgen
