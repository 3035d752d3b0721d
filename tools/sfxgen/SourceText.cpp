#include "tools/sfxgen/SourceText.h"

#include <charconv>
#include <cmath>

namespace sfx {

ParseError::ParseError(const std::string& file, int line, const std::string& what)
    : std::runtime_error(file + ":" + std::to_string(line) + ": " + what) {}

std::vector<SourceLine> SplitLines(std::string_view text) {
    std::vector<SourceLine> lines;
    int number = 0;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        std::string_view raw = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        // Counts before blank and comment lines are skipped, so the numbers match the file as an
        // editor shows it.
        ++number;
        // Accepts files with Windows line ends, since the text may have been read in binary mode.
        if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
        // A '#' starts a comment only at the start of the line or after a blank, so the sharp in
        // "c#4" survives.
        for (size_t i = 0; i < raw.size(); ++i)
            if (raw[i] == '#' && (i == 0 || raw[i - 1] == ' ' || raw[i - 1] == '\t')) {
                raw = raw.substr(0, i);
                break;
            }
        const size_t first = raw.find_first_not_of(" \t");
        if (first == std::string_view::npos) continue;
        const size_t last = raw.find_last_not_of(" \t");
        // Indentation is taken from the untrimmed line. The stored text has at least one visible
        // character, which is why callers may use the first word without checking.
        lines.push_back({number, first > 0, std::string(raw.substr(first, last - first + 1))});
    }
    return lines;
}

std::vector<std::string> Words(std::string_view text) {
    std::vector<std::string> words;
    size_t i = 0;
    while (i < text.size()) {
        const size_t start = text.find_first_not_of(" \t", i);
        if (start == std::string_view::npos) break;
        const size_t end = text.find_first_of(" \t", start);
        // When the last word runs to the end of the text, `end` is npos and the count is huge;
        // substr cuts it to what is left.
        words.emplace_back(text.substr(start, end - start));
        i = end == std::string_view::npos ? text.size() : end;
    }
    return words;
}

double ParseNumber(std::string_view text, const std::string& file, int line, std::string_view what) {
    double value = 0.0;
    const char* end = text.data() + text.size();
    // std::from_chars ignores the locale, so the decimal sign is always a point. It stops at the
    // first character that does not fit, so comparing ptr with the end refuses "12x". It also
    // accepts "inf" and "nan", which the isfinite test turns away.
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || ptr != end || !std::isfinite(value))
        throw ParseError(file, line, std::string(what) + ": '" + std::string(text) + "' is not a number");
    return value;
}

bool IsKey(std::string_view word, std::string_view key) {
    // The size test comes first so that word[key.size()] exists. "vol=1" matches the key "vol",
    // but "volume=1" does not.
    return word.size() > key.size() && word.starts_with(key) && word[key.size()] == '=';
}

void ApplyToneKey(Tone& tone, std::string_view word, const std::string& file, int line) {
    const size_t eq = word.find('=');
    if (eq == std::string_view::npos || eq == 0)
        throw ParseError(file, line, "expected key=value, got '" + std::string(word) + "'");
    const std::string key(word.substr(0, eq));
    const std::string_view value = word.substr(eq + 1);
    if (key == "wave") {
        if (value == "square")
            tone.wave = Wave::Square;
        else if (value == "triangle")
            tone.wave = Wave::Triangle;
        else if (value == "saw")
            tone.wave = Wave::Saw;
        else if (value == "sine")
            tone.wave = Wave::Sine;
        else if (value == "noise")
            tone.wave = Wave::Noise;
        else if (value == "metal")
            tone.wave = Wave::Metal;
        else
            throw ParseError(file, line, "unknown wave '" + std::string(value) + "'");
        return;
    }
    const double v = ParseNumber(value, file, line, key);
    auto require = [&](bool ok, const char* range) {
        if (!ok) throw ParseError(file, line, key + " must be " + range + ", got " + std::string(value));
    };
    struct Field {
        const char* name;
        double Tone::*field;
        enum { NonNegative, Positive, Unit, Any } range;
    };
    static constexpr Field kFields[] = {
        {"duty", &Tone::duty, Field::Unit},
        {"freq", &Tone::freq, Field::Positive},
        {"to", &Tone::to, Field::Positive},
        {"bend", &Tone::bend, Field::Any},
        {"bendtime", &Tone::bendTime, Field::NonNegative},
        {"vib", &Tone::vib, Field::NonNegative},
        {"vibrate", &Tone::vibRate, Field::NonNegative},
        {"vibdelay", &Tone::vibDelay, Field::NonNegative},
        {"attack", &Tone::attack, Field::NonNegative},
        {"decay", &Tone::decay, Field::NonNegative},
        {"sustain", &Tone::sustain, Field::Unit},
        {"release", &Tone::release, Field::NonNegative},
        {"vol", &Tone::vol, Field::NonNegative},
        {"start", &Tone::start, Field::NonNegative},
        {"hold", &Tone::hold, Field::Positive},
    };
    if (key == "seed") {
        require(v >= 1 && v <= 32767 && v == std::floor(v), "a whole number from 1 to 32767");
        tone.seed = static_cast<std::uint32_t>(v);
        return;
    }
    for (const Field& f : kFields) {
        if (key != f.name) continue;
        switch (f.range) {
        case Field::NonNegative: require(v >= 0.0, "0 or more"); break;
        case Field::Positive: require(v > 0.0, "more than 0"); break;
        case Field::Unit: require(v >= 0.0 && v <= 1.0, "from 0 to 1"); break;
        case Field::Any: break;
        }
        tone.*f.field = v;
        return;
    }
    throw ParseError(file, line, "unknown key '" + key + "'");
}

} // namespace sfx
