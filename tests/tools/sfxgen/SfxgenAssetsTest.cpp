// The committed sounds and music are what the sources under tools/sound render to, they are
// all there, and they are mastered evenly.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "tools/sfxgen/AudioFiles.h"
#include "tools/sfxgen/Generator.h"
#include "tools/sfxgen/Mastering.h"

namespace {

namespace fs = std::filesystem;

const fs::path kAssets = TD_ASSET_DIR;
// Found from the asset folder's parent, so TD_ASSET_DIR must not end in a slash: parent_path()
// would then only drop the slash.
const fs::path kSources = kAssets.parent_path() / "tools" / "sound";

// A file that cannot be opened gives an empty vector, not an error; the decoding tests then see a
// clip without samples.
std::vector<char> ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string ReadText(const fs::path& file) {
    const auto bytes = ReadBytes(file);
    return {bytes.begin(), bytes.end()};
}

// Samples are fractions of full scale. A WAV file that is missing or not RIFF/WAVE leaves the
// defaults: no samples, rate 0.
struct Clip {
    std::vector<float> samples;
    int rate = 0;
    int channels = 0;
};

// Each byte goes through uint8_t first: where char is signed, a byte of 0x80 or more would
// otherwise spread its sign over the higher bits. Bytes 22 56 00 00 (hex) give 0x5622, which is
// 22050.
std::uint32_t Le32(const char* p) {
    return std::uint32_t(std::uint8_t(p[0])) | std::uint32_t(std::uint8_t(p[1])) << 8 |
           std::uint32_t(std::uint8_t(p[2])) << 16 | std::uint32_t(std::uint8_t(p[3])) << 24;
}

// Only what sfxgen writes: PCM, 16-bit.
Clip DecodeWav(const fs::path& file) {
    const auto bytes = ReadBytes(file);
    Clip clip;
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        return clip;
    // Stays 0 until a "fmt " chunk is read, so a "data" chunk that comes before it, or holds
    // another sample size, adds no samples.
    int bits = 0;
    // Walks the chunks after the 12-byte RIFF header. Each has a 4-byte id, a 4-byte size and then
    // its body; chunks of other kinds are stepped over.
    for (size_t at = 12; at + 8 <= bytes.size();) {
        const std::uint32_t size = Le32(bytes.data() + at + 4);
        const char* body = bytes.data() + at + 8;
        // A chunk that claims more bytes than the file has left ends the walk before its body is
        // read.
        if (at + 8 + size > bytes.size()) break;
        if (std::memcmp(bytes.data() + at, "fmt ", 4) == 0 && size >= 16) {
            clip.channels = std::uint8_t(body[2]) | std::uint8_t(body[3]) << 8;
            clip.rate = static_cast<int>(Le32(body + 4));
            bits = std::uint8_t(body[14]) | std::uint8_t(body[15]) << 8;
        } else if (std::memcmp(bytes.data() + at, "data", 4) == 0 && bits == 16) {
            // An odd last byte is dropped: with size 5 the loop reads the pairs at 0 and 2 and
            // stops.
            for (std::uint32_t i = 0; i + 1 < size; i += 2) {
                const auto v = static_cast<std::int16_t>(std::uint16_t(std::uint8_t(body[i])) |
                                                         std::uint16_t(std::uint8_t(body[i + 1])) << 8);
                // -32768 becomes exactly -1 and 32767 just under 1.
                clip.samples.push_back(float(v) / 32768.0f);
            }
        }
        // RIFF pads chunk bodies to an even length without counting the pad byte in the size: a
        // body of 5 bytes moves on by 8 + 5 + 1 = 14.
        at += 8 + size + (size & 1);
    }
    return clip;
}

Clip DecodeOgg(const fs::path& file) {
    const auto bytes = ReadBytes(file);
    Clip clip;
    clip.samples = sfx::DecodeOgg({bytes.begin(), bytes.end()}, clip.rate, clip.channels);
    return clip;
}

// Paths are relative to dir, so lists from two roots can be compared, and sorted, because
// directory iteration has no set order. A missing folder gives an empty list, as the error code
// takes the place of an exception.
std::vector<fs::path> FilesUnder(const fs::path& dir) {
    std::vector<fs::path> files;
    std::error_code ec;
    for (const auto& entry : fs::recursive_directory_iterator(dir, ec))
        if (entry.is_regular_file()) files.push_back(fs::relative(entry.path(), dir));
    std::sort(files.begin(), files.end());
    return files;
}

// The process id keeps test processes that run side by side out of each other's folder. The
// constructor only clears what an earlier process with the same id may have left; it does not
// create the folder.
class TempDir {
public:
    TempDir() : _path(fs::temp_directory_path() / ("sfxgen-test-" + std::to_string(::getpid()))) {
        fs::remove_all(_path);
    }
    // Runs on an early return from a failed ASSERT too.
    ~TempDir() { fs::remove_all(_path); }
    const fs::path& path() const { return _path; }

private:
    fs::path _path;
};

// The names templates use, and the folder each lives in.
const std::vector<std::string> kContractClips = {
    "sounds/slide1.wav",      "sounds/slide2.wav",     "sounds/slide3.wav",   "sounds/wall_hit.wav",
    "sounds/push.wav",        "sounds/block_sink.wav", "sounds/fall.wav",     "sounds/land.wav",
    "sounds/lava_death.wav",  "sounds/coin.wav",       "sounds/key.wav",      "sounds/door_open.wav",
    "sounds/door_locked.wav", "sounds/chest.wav",      "sounds/button.wav",   "sounds/switch.wav",
    "sounds/stairs.wav",      "sounds/level_done.wav", "sounds/ui_click.wav", "sounds/ui_toggle.wav",
    "music/title.ogg",        "music/tourist.ogg",     "music/meadow.ogg",    "music/cave.ogg",
    "music/forge.ogg",        "music/summit.ogg",      "music/end.ogg",
};

// Every committed clip with its level class, decoded.
struct Decoded {
    std::string name;
    // Decides which clips this one is measured against, and which edge check it gets.
    sfx::Kind kind;
    Clip clip;
};

std::vector<Decoded> DecodeCommitted() {
    std::map<std::string, sfx::Kind> kinds;
    const fs::path effects = sfx::EffectsFile(kSources);
    for (const sfx::Effect& e : sfx::ParseEffects(ReadText(effects), effects.string())) kinds[e.name] = e.kind;
    std::vector<Decoded> out;
    for (const fs::path& rel : FilesUnder(kAssets / "sounds"))
        out.push_back({"sounds/" + rel.string(),
                       kinds.contains(rel.stem().string()) ? kinds[rel.stem().string()] : sfx::Kind::Effect,
                       DecodeWav(kAssets / "sounds" / rel)});
    for (const fs::path& rel : FilesUnder(kAssets / "music"))
        out.push_back({"music/" + rel.string(), sfx::Kind::Music, DecodeOgg(kAssets / "music" / rel)});
    return out;
}

TEST(SfxgenAssets, Regenerating_MatchesTheCommittedFilesByteForByte) {
    TempDir out;
    sfx::GenerateAll(kSources, out.path());
    for (const char* folder : {"sounds", "music"}) {
        const auto fresh = FilesUnder(out.path() / folder);
        const auto committed = FilesUnder(kAssets / folder);
        ASSERT_EQ(fresh, committed) << "assets/" << folder
                                    << " holds other files than tools/sound renders: run `make sound` and "
                                       "delete what it no longer writes";
        for (const fs::path& rel : fresh)
            ASSERT_TRUE(ReadBytes(out.path() / folder / rel) == ReadBytes(kAssets / folder / rel))
                << "assets/" << folder << "/" << rel.string()
                << " differs from what tools/sound renders: run `make sound`";
    }
}

TEST(SfxgenAssets, EveryClipTheGameNames_IsThereInItsFormat) {
    // Gathers the bad clips instead of stopping at the first, so one run names them all.
    std::string wrong;
    for (const std::string& rel : kContractClips) {
        const Clip clip = rel.ends_with(".ogg") ? DecodeOgg(kAssets / rel) : DecodeWav(kAssets / rel);
        if (clip.samples.empty() || clip.rate != 22050 || clip.channels != 1) wrong += " " + rel;
    }
    EXPECT_EQ(wrong, "") << "missing, empty or not mono 22050 Hz";
}

// Loudness is sfxgen's gated RMS (no K-weighting); each class is compared with its own median.
TEST(SfxgenAssets, EveryClip_PeaksUnderMinusOneDbfsAndIsAsLoudAsItsClass) {
    constexpr double kCeilingDb = -1.0;
    constexpr double kSpreadDb = 4.0;
    const auto clips = DecodeCommitted();
    // Without this, an asset folder that was not found would pass, as the loops below would have
    // nothing to check.
    ASSERT_FALSE(clips.empty());
    std::map<sfx::Kind, std::vector<double>> byKind;
    for (const Decoded& d : clips) byKind[d.kind].push_back(sfx::LoudnessDb(d.clip.samples, d.clip.rate));
    std::map<sfx::Kind, double> median;
    for (auto& [kind, levels] : byKind) {
        std::sort(levels.begin(), levels.end());
        // For an even count this is the upper of the two middle values: of four levels, the third
        // lowest.
        median[kind] = levels[levels.size() / 2];
    }
    std::ostringstream off;
    for (const Decoded& d : clips) {
        const double peak = sfx::PeakDb(d.clip.samples);
        const double loudness = sfx::LoudnessDb(d.clip.samples, d.clip.rate);
        if (peak > kCeilingDb) off << "\n  " << d.name << ": peak " << peak << " dBFS";
        // With a class median of -20 dB, a clip at -23 passes and one at -24.5 is reported.
        if (std::abs(loudness - median[d.kind]) > kSpreadDb)
            off << "\n  " << d.name << ": loudness " << loudness << " dB, its class " << median[d.kind] << " dB";
    }
    EXPECT_EQ(off.str(), "");
}

// A loop's last sample leads into its first; an effect starts and ends in silence. Either jump
// would click.
TEST(SfxgenAssets, NoClipClicksAtItsEdges) {
    // About 328 steps of a 16-bit sample.
    constexpr float kEdge = 0.01f;
    std::ostringstream off;
    for (const Decoded& d : DecodeCommitted()) {
        const auto& s = d.clip.samples;
        // Two samples are the least that make a step; with fewer, steps would be empty and
        // steps[p90] out of range.
        if (s.size() < 2) {
            off << "\n  " << d.name << ": empty";
            continue;
        }
        if (d.kind == sfx::Kind::Music) {
            // The seam is one more step of the music: no bigger than nine in ten of its steps.
            std::vector<float> steps;
            for (size_t i = 1; i < s.size(); ++i) steps.push_back(std::abs(s[i] - s[i - 1]));
            // Always a valid index, as steps has at least one entry: 1 step gives 0, 100 steps
            // give 90.
            const size_t p90 = steps.size() * 9 / 10;
            // Puts the value that belongs at p90 in a sorted list there, without sorting the rest.
            std::nth_element(steps.begin(), steps.begin() + long(p90), steps.end());
            const float usual = steps[p90];
            // When the loop repeats, the first sample follows the last, so this is the step heard
            // at the seam.
            const float seam = std::abs(s.front() - s.back());
            if (seam > usual) off << "\n  " << d.name << ": loop seam jumps " << seam << ", usual step " << usual;
        } else if (std::abs(s.front()) > kEdge || std::abs(s.back()) > kEdge) {
            off << "\n  " << d.name << ": starts at " << s.front() << ", ends at " << s.back();
        }
    }
    EXPECT_EQ(off.str(), "");
}

} // namespace
