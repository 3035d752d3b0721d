#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "tools/sfxgen/Tone.h"

namespace sfx {

// A music loop: every note as a tone, and the loop's length. The whole score is the loop.
struct Score {
    double tempo = 120.0; // quarter notes per minute
    double lowpass = 7000.0;
    long loopTicks = 0;
    std::vector<Tone> notes;

    static constexpr long kTicksPerWhole = 384;
    double SecondsPerTick() const { return 240.0 / tempo / kTicksPerWhole; }
    long LoopSamples(int rate) const;
};

// A score file: see the comment at the top of tools/sound/music/title.score.
Score ParseScore(std::string_view text, const std::string& file);

} // namespace sfx
