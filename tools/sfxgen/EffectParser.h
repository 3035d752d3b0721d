#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "tools/sfxgen/Mastering.h"
#include "tools/sfxgen/Tone.h"

namespace sfx {

struct Effect {
    std::string name;
    Kind kind = Kind::Effect;
    double lowpass = 9000.0;
    std::vector<Tone> tones;
    int line = 0;
};

// The effects file: see the comment at the top of tools/sound/effects.sfx.
std::vector<Effect> ParseEffects(std::string_view text, const std::string& file);

} // namespace sfx
