#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "tools/sfxgen/EffectParser.h"
#include "tools/sfxgen/ScoreParser.h"

namespace sfx {

constexpr int kRate = 22050;
// No clip peaks over this.
constexpr double kPeakLimitDb = -1.0;
// Mastering ceilings under that limit, with room for rounding to 16 bits and, in music, for
// the codec's overshoot (checked on the encoded file).
constexpr double kEffectCeilingDb = -1.2;
constexpr double kMusicCeilingDb = -2.0;
constexpr float kMusicQuality = 0.3f;

std::vector<float> RenderEffect(const Effect& effect);
// Exactly one loop; notes that ring past its end sound again at its start.
std::vector<float> RenderScore(const Score& score, double ceilingDb = kMusicCeilingDb);

// Where the sources live under the input folder.
std::filesystem::path EffectsFile(const std::filesystem::path& in);
std::vector<std::filesystem::path> ScoreFiles(const std::filesystem::path& in);

// Renders every effect to out/sounds/<name>.wav and every score to out/music/<name>.ogg.
// Returns the files written; throws ParseError on a mistake in a source, std::runtime_error on
// a file that cannot be read or written.
std::vector<std::filesystem::path> GenerateAll(const std::filesystem::path& in, const std::filesystem::path& out);

} // namespace sfx
