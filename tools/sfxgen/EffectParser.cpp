#include "tools/sfxgen/EffectParser.h"

#include <set>

#include "tools/sfxgen/SourceText.h"

namespace sfx {

namespace {

// The name becomes the stem of the output file, so this also keeps dots and path separators out of
// it.
bool IsName(std::string_view name) {
    if (name.empty()) return false;
    for (char c : name)
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_')) return false;
    return true;
}

} // namespace

std::vector<Effect> ParseEffects(std::string_view text, const std::string& file) {
    std::vector<Effect> effects;
    std::set<std::string> names;
    for (const SourceLine& line : SplitLines(text)) {
        const std::vector<std::string> words = Words(line.text);
        if (!line.indented) {
            if (words[0] != "sound")
                throw ParseError(file, line.number, "expected 'sound <name>', got '" + words[0] + "'");
            if (words.size() < 2 || !IsName(words[1]))
                throw ParseError(file, line.number, "a sound needs a name of lower-case letters, digits and '_'");
            if (!names.insert(words[1]).second)
                throw ParseError(file, line.number, "sound '" + words[1] + "' is defined twice");
            Effect& effect = effects.emplace_back();
            effect.name = words[1];
            effect.line = line.number;
            for (size_t i = 2; i < words.size(); ++i) {
                if (words[i] == "ui")
                    effect.kind = Kind::Ui;
                else if (IsKey(words[i], "lowpass")) {
                    effect.lowpass = ParseNumber(std::string_view(words[i]).substr(8), file, line.number, "lowpass");
                    if (effect.lowpass <= 0.0) throw ParseError(file, line.number, "lowpass must be more than 0");
                } else
                    throw ParseError(file, line.number, "unknown sound option '" + words[i] + "'");
            }
            continue;
        }
        if (effects.empty()) throw ParseError(file, line.number, "a tone outside any sound");
        if (words[0] != "tone")
            throw ParseError(file, line.number, "expected 'tone key=value ...', got '" + words[0] + "'");
        Tone& tone = effects.back().tones.emplace_back();
        for (size_t i = 1; i < words.size(); ++i) ApplyToneKey(tone, words[i], file, line.number);
    }
    for (const Effect& effect : effects)
        if (effect.tones.empty()) throw ParseError(file, effect.line, "sound '" + effect.name + "' has no tone");
    return effects;
}

} // namespace sfx
