#pragma once

#include <cstdint>
#include <vector>

namespace sfx {

enum class Wave { Square, Triangle, Saw, Sine, Noise, Metal };

// One voice of a sound: an oscillator under an ADSR envelope, with an optional pitch bend and
// vibrato. Times are in seconds; the tone holds for `hold`, then releases.
struct Tone {
    Wave wave = Wave::Square;
    double duty = 0.5;     // square only: the high part of a period
    double freq = 440.0;   // Hz; for noise, how often the shift register steps
    double to = 0.0;       // Hz at the end of the bend; 0 = use `bend`
    double bend = 0.0;     // semitones over `bendTime`
    double bendTime = 0.0; // 0 = over the whole hold
    double vib = 0.0;      // vibrato depth in semitones
    double vibRate = 5.0;  // Hz
    double vibDelay = 0.0; // vibrato fades in after this
    double attack = 0.002;
    double decay = 0.05;
    double sustain = 0.7; // level after the decay, 0..1
    double release = 0.03;
    double vol = 0.5;
    std::uint32_t seed = 1; // noise: the shift register's start, so noise is the same every run
    double start = 0.0;
    double hold = 0.1;

    double End() const { return start + hold + release; }
};

// Adds the tone into `out`, starting at sample `first`. With `wrap` the tail that runs past the
// end continues at the start, so a looped buffer has no seam.
void RenderTone(const Tone& tone, std::vector<float>& out, long first, int rate, bool wrap);

} // namespace sfx
