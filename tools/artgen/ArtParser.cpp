#include "tools/artgen/ArtParser.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <sstream>

namespace artgen {

namespace {

// A mistake without its place. Run catches it and adds the label and current line, so the
// directive methods need not know where they are.
struct Fault {
    std::string what;
};

// The whole text must be a number: "3x" fails because parsing stops before the x. from_chars also
// reads "inf" and "nan", which isfinite turns down. On failure out may already have changed.
bool ParseNumber(std::string_view text, double& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && std::isfinite(out);
}

// Splits at the first 'x': "16x8" gives 16 and 8, while "16x8x2" leaves "8x2" as the height and
// fails. On failure w and h may already be set.
bool ParseSize(std::string_view text, int& w, int& h) {
    const size_t x = text.find('x');
    if (x == std::string_view::npos) return false;
    const auto whole = [](std::string_view part, int& out) {
        const char* end = part.data() + part.size();
        auto [ptr, ec] = std::from_chars(part.data(), end, out);
        return !part.empty() && ec == std::errc() && ptr == end;
    };
    return whole(text.substr(0, x), w) && whole(text.substr(x + 1), h) && w >= 1 && h >= 1 &&
           w <= ArtParser::kMaxSide && h <= ArtParser::kMaxSide;
}

// The cast matters, as isalnum is undefined for the negative values a signed char can hold.
bool ValidName(std::string_view name) {
    if (name.empty()) return false;
    for (char c : name)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-')) return false;
    return true;
}

// The transparent mark counts too, so a swap can clear a letter's pixels or fill the empty ones.
bool Drawable(char c) { return c == Palette::kTransparent || Palette::IsLetter(c); }

std::string Quoted(std::string_view text) { return "'" + std::string(text) + "'"; }

// These words win over a pixel row, so that a directive after an unfinished frame is reported as
// missing rows and not as a row of the wrong width. Keep the list in step with the directives in
// Line.
bool IsKeyword(std::string_view word) {
    return word == "include" || word == "color" || word == "sprite" || word == "frame" || word == "copy";
}

class Reader {
public:
    Reader(const std::string& label, std::string groupName, const IncludeReader& include)
        : _label(label), _include(include) {
        _group.name = std::move(groupName);
    }

    ArtGroup Run(std::string_view text) {
        std::istringstream in{std::string(text)};
        std::string raw;
        while (std::getline(in, raw)) {
            ++_line;
            // getline drops only the '\n', so files with Windows line ends still carry a '\r'.
            if (!raw.empty() && raw.back() == '\r') raw.pop_back();
            try {
                Line(raw);
            } catch (const Fault& f) {
                Fail(_line, f.what);
            }
        }
        // Mistakes found at the end are placed one past the last line: 11 for a text of 10 lines.
        ++_line;
        try {
            // No directive follows to close the last sprite, so it is checked here.
            FinishSprite();
        } catch (const Fault& f) {
            Fail(_line, f.what);
        }
        // Outside the try blocks because Resolve calls Fail itself, with the line of the row at
        // fault.
        Resolve();
        return std::move(_group);
    }

private:
    // Where a pixel row came from. It holds indexes, not pointers, because the vectors move their
    // contents as they grow.
    struct RowAt {
        int line;
        size_t sprite, frame, row;
    };

    [[noreturn]] void Fail(int line, const std::string& what) const {
        throw ParseError{_label + ":" + std::to_string(line) + ": " + what};
    }

    // The open sprite is the last in the list, since Sprite opens what it has just added and Copy
    // closes it before adding another. The pointer holds only until the next push_back.
    ArtSprite* Open() { return _open ? &_group.sprites.back() : nullptr; }

    void Line(const std::string& raw) {
        ArtSprite* sprite = Open();
        const bool wantsRow = sprite && !sprite->frames.empty() &&
                              sprite->frames.back().size() < size_t(sprite->height);
        std::vector<std::string_view> w = Words(raw);
        if (w.empty()) return;
        if (wantsRow && !IsKeyword(w[0])) return Row(*sprite, w);
        if (wantsRow)
            throw Fault{"frame " + std::to_string(sprite->frames.size()) + " of " + Quoted(sprite->name) + " has " +
                        std::to_string(sprite->frames.back().size()) + " rows, expected " +
                        std::to_string(sprite->height)};
        if (w[0] == "include") return Include(w);
        if (w[0] == "color") return Color(Words(raw, 2));
        if (w[0] == "sprite") return Sprite(w);
        if (w[0] == "frame") return Frame(w);
        if (w[0] == "copy") return Copy(w);
        if (sprite && sprite->frames.empty())
            throw Fault{Quoted(w[0]) + " is not a directive; a frame's rows come after \"frame\""};
        throw Fault{"unknown directive " + Quoted(w[0]) +
                    (sprite ? " (or a row too many: " + Quoted(sprite->name) + " is " + std::to_string(sprite->height) +
                                  " rows high)"
                            : "")};
    }

    // used is the number of words the directive takes, so w[used] is the first one too many.
    static void NoMore(const std::vector<std::string_view>& w, size_t used) {
        if (w.size() > used) throw Fault{"unexpected " + Quoted(w[used])};
    }

    void Include(const std::vector<std::string_view>& w) {
        if (w.size() < 2) throw Fault{"expected \"include <palette file>\""};
        NoMore(w, 2);
        std::string text, label;
        if (!_include(w[1], text, label)) throw Fault{"cannot read the included file " + Quoted(w[1])};
        // Run catches only Fault, so a ParseError from the palette would pass it without saying
        // which line holds the include. Wrapped, the message gives that line first and then the
        // palette's own error.
        try {
            _group.palette.Merge(Palette::Parse(text, label, _include));
        } catch (const ParseError& e) {
            throw Fault{"in " + Quoted(w[1]) + ": " + e.message};
        }
    }

    void Color(const std::vector<std::string_view>& w) {
        if (w.size() < 3) throw Fault{"expected \"color <letter> #rrggbb\""};
        NoMore(w, 3);
        if (w[1].size() != 1 || !Palette::IsLetter(w[1][0])) throw Fault{Quoted(w[1]) + " cannot be a palette letter"};
        const std::optional<Rgba> color = Palette::ParseHex(w[2]);
        if (!color) throw Fault{Quoted(w[2]) + " is not a colour (#rrggbb or #rrggbbaa)"};
        _group.palette.Set(w[1][0], *color);
    }

    void Sprite(const std::vector<std::string_view>& w) {
        // Comes first, so that a mistake in the sprite above is reported before any in this line.
        FinishSprite();
        if (w.size() < 3) throw Fault{"expected \"sprite <name> <width>x<height> [fps N] [loop|once] [pivot X Y]\""};
        ArtSprite s;
        s.name = std::string(w[1]);
        CheckNewName(s.name);
        if (!ParseSize(w[2], s.width, s.height))
            throw Fault{Quoted(w[2]) + " is not a size such as 16x16 (1 to " + std::to_string(ArtParser::kMaxSide) +
                        " pixels a side)"};
        // The centre is the default pivot, and may be half a pixel: 15 wide gives 7.5.
        s.pivotX = s.width / 2.0;
        s.pivotY = s.height / 2.0;
        _loopSet = false;
        // Options come in any order, and a repeated one overrides the earlier. "fps 8 once pivot 8
        // 24" takes 2, 1 and 3 words; the extra steps of i skip the numbers.
        for (size_t i = 3; i < w.size(); ++i) {
            if (w[i] == "fps") {
                if (i + 1 >= w.size() || !ParseNumber(w[i + 1], s.fps) || s.fps <= 0.0 || s.fps > 120.0)
                    throw Fault{"fps takes a number above 0 and at most 120"};
                ++i;
            } else if (w[i] == "loop" || w[i] == "once") {
                s.loop = w[i] == "loop";
                _loopSet = true;
            } else if (w[i] == "pivot") {
                if (i + 2 >= w.size() || !ParseNumber(w[i + 1], s.pivotX) || !ParseNumber(w[i + 2], s.pivotY))
                    throw Fault{"pivot takes two numbers, in pixels from the top left"};
                i += 2;
            } else {
                throw Fault{"unexpected " + Quoted(w[i]) + " (expected fps N, loop, once or pivot X Y)"};
            }
        }
        // Added only when the whole line is valid; its line is kept for the "has no frames"
        // message.
        _group.sprites.push_back(std::move(s));
        _open = true;
        _spriteLine = _line;
    }

    void Frame(const std::vector<std::string_view>& w) {
        NoMore(w, 1);
        ArtSprite* sprite = Open();
        if (!sprite) throw Fault{"\"frame\" outside a sprite"};
        // The new frame is empty, which makes Line treat the next lines as its rows.
        sprite->frames.emplace_back().reserve(size_t(sprite->height));
    }

    void Row(ArtSprite& sprite, const std::vector<std::string_view>& w) {
        NoMore(w, 1);
        const std::string_view row = w[0];
        auto& frame = sprite.frames.back();
        if (row.size() != size_t(sprite.width))
            throw Fault{"row " + std::to_string(frame.size() + 1) + " of frame " +
                        std::to_string(sprite.frames.size()) + " of " + Quoted(sprite.name) + " has " +
                        std::to_string(row.size()) + " pixels, expected " + std::to_string(sprite.width)};
        _rows.push_back({_line, _group.sprites.size() - 1, sprite.frames.size() - 1, frame.size()});
        frame.emplace_back(row);
    }

    void Copy(const std::vector<std::string_view>& w) {
        FinishSprite();
        if (w.size() < 4 || w[2] != "from")
            throw Fault{"expected \"copy <name> from <sprite> [flipx] [flipy] [swap AB ...]\""};
        const std::string name(w[1]);
        CheckNewName(name);
        const ArtSprite* source = nullptr;
        for (const ArtSprite& s : _group.sprites)
            if (s.name == w[3]) source = &s;
        if (!source) throw Fault{"no sprite " + Quoted(w[3]) + " above to copy"};
        ArtSprite copy = *source;
        copy.name = name;
        bool flipX = false, flipY = false, swapping = false;
        char swaps[128];
        for (int c = 0; c < 128; ++c) swaps[c] = static_cast<char>(c);
        for (size_t i = 4; i < w.size(); ++i) {
            if (w[i] == "flipx")
                flipX = true, swapping = false;
            else if (w[i] == "flipy")
                flipY = true, swapping = false;
            else if (w[i] == "swap")
                swapping = true;
            else if (swapping && w[i].size() == 2 && Drawable(w[i][0]) && Drawable(w[i][1]))
                swaps[static_cast<unsigned char>(w[i][0])] = w[i][1];
            else if (swapping)
                throw Fault{"swap takes pairs of letters, \"AB\" drawing A as B; not " + Quoted(w[i])};
            else
                throw Fault{"unexpected " + Quoted(w[i]) + " (expected flipx, flipy or swap AB ...)"};
        }
        for (auto& frame : copy.frames) {
            if (flipY) std::reverse(frame.begin(), frame.end());
            for (std::string& row : frame) {
                if (flipX) std::reverse(row.begin(), row.end());
                for (char& c : row) c = swaps[static_cast<unsigned char>(c) & 127];
            }
        }
        if (flipX) copy.pivotX = copy.width - copy.pivotX;
        if (flipY) copy.pivotY = copy.height - copy.pivotY;
        _group.sprites.push_back(std::move(copy));
    }

    void CheckNewName(const std::string& name) const {
        if (!ValidName(name)) throw Fault{Quoted(name) + " is not a sprite name (letters, digits, '_' and '-')"};
        for (const ArtSprite& s : _group.sprites)
            if (s.name == name) throw Fault{"a second sprite called " + Quoted(name)};
    }

    // Checks the sprite that is open, now that the next one starts or the file ends.
    void FinishSprite() {
        ArtSprite* sprite = Open();
        // Cleared before the checks, so a second call finds nothing to do.
        _open = false;
        if (!sprite) return;
        // Uses Fail for the sprite's own line; a Fault would be given the line being read now.
        if (sprite->frames.empty()) Fail(_spriteLine, Quoted(sprite->name) + " has no frames");
        // Reached only at the end of the text: before that, Line itself refuses a directive after
        // an unfinished frame.
        if (sprite->frames.back().size() < size_t(sprite->height))
            throw Fault{"frame " + std::to_string(sprite->frames.size()) + " of " + Quoted(sprite->name) + " has " +
                        std::to_string(sprite->frames.back().size()) + " rows, expected " +
                        std::to_string(sprite->height)};
        // Without "loop" or "once", a sprite loops if it has more than one frame.
        if (!_loopSet) sprite->loop = sprite->frames.size() > 1;
    }

    // Letters are looked up once the whole file has set its colours.
    void Resolve() const {
        // Rows written in the file go first, as their exact line and column are known.
        for (const RowAt& at : _rows) {
            const std::string& row = _group.sprites[at.sprite].frames[at.frame][at.row];
            for (size_t x = 0; x < row.size(); ++x)
                if (!_group.palette.Has(row[x]))
                    Fail(at.line, "letter " + Quoted(std::string(1, row[x])) + " (column " + std::to_string(x + 1) +
                                      ") has no colour: add \"color " + std::string(1, row[x]) +
                                      " #rrggbb\" or include a palette that has it");
        }
        // Rows from the file have passed by now, so only a copy can fail here, through a letter
        // its swap brought in. Copies have no entry in _rows, so the error gets the end of the
        // text as its line.
        for (const ArtSprite& s : _group.sprites)
            for (const auto& frame : s.frames)
                for (const std::string& row : frame)
                    for (char c : row)
                        if (!_group.palette.Has(c))
                            Fail(_line, "the copy " + Quoted(s.name) + " draws with letter " +
                                            Quoted(std::string(1, c)) + ", which has no colour");
    }

    const std::string& _label;
    const IncludeReader& _include;
    ArtGroup _group;
    std::vector<RowAt> _rows;
    int _line = 0;
    // Line of the latest "sprite" directive.
    int _spriteLine = 0;
    bool _open = false;
    // Whether the open sprite named "loop" or "once" itself.
    bool _loopSet = false;
};

} // namespace

// A letter without a colour gives a default Rgba instead of an error.
Rgba ArtGroup::ColorOf(char letter) const {
    const Rgba* color = palette.Find(letter);
    return color ? *color : Rgba{};
}

ArtGroup ArtParser::Parse(std::string_view text, const std::string& label, std::string groupName,
                          const IncludeReader& include) {
    return Reader(label, std::move(groupName), include).Run(text);
}

} // namespace artgen
