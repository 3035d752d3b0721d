#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "tools/sfxgen/Tone.h"

namespace sfx {

// A mistake in a source file; the message starts with "file:line: ".
class ParseError : public std::runtime_error {
public:
    ParseError(const std::string& file, int line, const std::string& what);
};

// A line without its comment. `indented` tells a block's body from a new directive.
struct SourceLine {
    int number = 0;
    bool indented = false;
    std::string text;
};

// Non-blank lines. '#' starts a comment at the start of a line or after a space, so "c#" in a
// melody stays a sharp.
std::vector<SourceLine> SplitLines(std::string_view text);
std::vector<std::string> Words(std::string_view text);

double ParseNumber(std::string_view text, const std::string& file, int line, std::string_view what);

// Applies one "key=value" word to a tone; throws on an unknown key or a value out of range.
void ApplyToneKey(Tone& tone, std::string_view word, const std::string& file, int line);
// Whether a "key=value" word names this key.
bool IsKey(std::string_view word, std::string_view key);

} // namespace sfx
