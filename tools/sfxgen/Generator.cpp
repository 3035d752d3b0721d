/*
 * Drives the whole run from source folder to audio files. Each source is read and parsed, its
 * tones are added into one sample buffer, and the buffer is low-passed, mastered, encoded and
 * written. Effects go out as WAV first, then scores as Ogg, where the encoded result is decoded
 * again to check its peak. The paths written are collected in that order and returned.
 */
#include "tools/sfxgen/Generator.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "tools/sfxgen/AudioFiles.h"
#include "tools/sfxgen/Mastering.h"

namespace sfx {

namespace fs = std::filesystem;

namespace {

// Room for the low-pass to ring out after the last release.
constexpr double kEffectTail = 0.01;

std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error(file.string() + ": cannot be read");
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteBytes(const fs::path& file, const std::vector<std::uint8_t>& bytes) {
    fs::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Flushing here brings out a late failure such as a full disk; the stream's destructor would
    // swallow it.
    if (!out.flush()) throw std::runtime_error(file.string() + ": cannot be written");
}

// Nearest sample index: 0.5 s becomes 11025 at 22050 Hz.
long SampleAt(double seconds) { return std::lround(seconds * kRate); }

// The codec can push a peak past what went in: master lower until the decoded file keeps the
// limit.
std::vector<std::uint8_t> EncodeMusic(const Score& score, const std::string& name, const fs::path& source) {
    double ceiling = kMusicCeilingDb;
    // Each attempt renders the score afresh, so the limiting of one round does not pile up on the
    // last. Four failures in a row give up with an exception.
    for (int attempt = 0; attempt < 4; ++attempt) {
        std::string error;
        auto bytes = EncodeOgg(RenderScore(score, ceiling), kRate, kMusicQuality, name, error);
        if (bytes.empty()) throw std::runtime_error(source.string() + ": " + error);
        int rate = 0, channels = 0;
        const double peak = PeakDb(DecodeOgg(bytes, rate, channels));
        if (peak <= kPeakLimitDb) return bytes;
        // Lowers the ceiling by the overshoot plus a 0.1 dB margin. A decoded peak of -0.7 against
        // the limit of -1.0 takes the ceiling from -2.0 to -2.4.
        ceiling -= peak - kPeakLimitDb + 0.1;
    }
    throw std::runtime_error(source.string() + ": the encoded music keeps peaking over the limit");
}

} // namespace

std::vector<float> RenderEffect(const Effect& effect) {
    double end = 0.0;
    for (const Tone& tone : effect.tones) end = std::max(end, tone.End());
    // The buffer reaches to the latest tone's end plus the tail. With an end of 0.5 s that is 0.51
    // * 22050 = 11245.5, rounded up to 11246 samples.
    std::vector<float> samples(static_cast<size_t>(std::ceil((end + kEffectTail) * kRate)), 0.0f);
    for (const Tone& tone : effect.tones) RenderTone(tone, samples, SampleAt(tone.start), kRate, false);
    LowPass(samples, effect.lowpass, kRate, false);
    Master(samples, kRate, effect.kind, kEffectCeilingDb);
    return samples;
}

std::vector<float> RenderScore(const Score& score, double ceilingDb) {
    // No tail is added here: extra samples would be heard as a gap each time the loop repeats.
    std::vector<float> samples(static_cast<size_t>(score.LoopSamples(kRate)), 0.0f);
    for (const Tone& note : score.notes) RenderTone(note, samples, SampleAt(note.start), kRate, true);
    LowPass(samples, score.lowpass, kRate, true);
    Master(samples, kRate, Kind::Music, ceilingDb);
    return samples;
}

fs::path EffectsFile(const fs::path& in) { return in / "effects.sfx"; }

std::vector<fs::path> ScoreFiles(const fs::path& in) {
    std::vector<fs::path> files;
    // With an error code, a missing music folder yields no entries instead of an exception, so a
    // tree with effects alone still generates.
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(in / "music", ec))
        if (entry.is_regular_file() && entry.path().extension() == ".score") files.push_back(entry.path());
    // Directory order is unspecified; sorting makes the order of work and of the returned list
    // repeatable.
    std::sort(files.begin(), files.end());
    return files;
}

std::vector<fs::path> GenerateAll(const fs::path& in, const fs::path& out) {
    std::vector<fs::path> written;
    const fs::path effectsFile = EffectsFile(in);
    // All effects are parsed before the first one is written, so a mistake in the effects file
    // leaves the output untouched. Scores are parsed one by one, so a bad score leaves the files
    // before it in place.
    for (const Effect& effect : ParseEffects(ReadText(effectsFile), effectsFile.string())) {
        const fs::path file = out / "sounds" / (effect.name + ".wav");
        WriteBytes(file, EncodeWav(RenderEffect(effect), kRate));
        written.push_back(file);
    }
    for (const fs::path& scoreFile : ScoreFiles(in)) {
        const Score score = ParseScore(ReadText(scoreFile), scoreFile.string());
        const std::string name = scoreFile.stem().string();
        const fs::path file = out / "music" / (name + ".ogg");
        WriteBytes(file, EncodeMusic(score, name, scoreFile));
        written.push_back(file);
    }
    return written;
}

} // namespace sfx
