#include "tools/sfxgen/Tone.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace sfx {

namespace {

// The shortest ramps that do not click.
constexpr double kMinAttack = 0.001;
constexpr double kMinRelease = 0.002;

// Softens the jump of a square or saw edge, so high notes do not alias into noise.
double PolyBlep(double t, double dt) {
    // Just after the wrap the result starts at -1, so a square's rising edge begins at 1 - 1 = 0,
    // halfway up the jump.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

double Envelope(const Tone& tone, double t) {
    const double attack = std::max(tone.attack, kMinAttack);
    auto held = [&](double at) {
        if (at < attack) return at / attack;
        if (at < attack + tone.decay) return 1.0 - (1.0 - tone.sustain) * (at - attack) / tone.decay;
        return tone.sustain;
    };
    // The release fades from the level reached at `hold`: with attack 0.1 and hold 0.05 it starts
    // at 0.5, not at the sustain level.
    if (t < tone.hold) return held(t);
    const double release = std::max(tone.release, kMinRelease);
    return held(tone.hold) * std::max(0.0, 1.0 - (t - tone.hold) / release);
}

class Oscillator {
public:
    // An all-zero register would stay zero forever, so a seed such as 0x8000, whose low 15 bits
    // are clear, becomes 1.
    explicit Oscillator(const Tone& tone) : _tone(tone), _lfsr(tone.seed & 0x7fff ? tone.seed & 0x7fff : 1) {}

    double Next(double freq, int rate) {
        const double dt = std::min(freq / rate, 0.5);
        double v = 0.0;
        switch (_tone.wave) {
        case Wave::Square: {
            const double duty = _tone.duty;
            v = (_phase < duty ? 1.0 : -1.0) + PolyBlep(_phase, dt) - PolyBlep(std::fmod(_phase + 1.0 - duty, 1.0), dt);
            v -= 2.0 * duty - 1.0; // no DC from narrow pulses
            break;
        }
        case Wave::Triangle: v = 2.0 * std::abs(2.0 * std::fmod(_phase + 0.25, 1.0) - 1.0) - 1.0; break;
        case Wave::Saw: v = 2.0 * _phase - 1.0 - PolyBlep(_phase, dt); break;
        case Wave::Sine: v = std::sin(2.0 * std::numbers::pi * _phase); break;
        case Wave::Noise:
        case Wave::Metal: v = (_lfsr & 1) ? 1.0 : -1.0; break;
        }
        _phase += freq / rate;
        while (_phase >= 1.0) {
            _phase -= 1.0;
            if (_tone.wave == Wave::Noise || _tone.wave == Wave::Metal) Step();
        }
        return v;
    }

private:
    // A 15-bit shift register; the short tap repeats after 93 steps, which rings like metal.
    void Step() {
        const int tap = _tone.wave == Wave::Metal ? 6 : 1;
        const std::uint32_t bit = (_lfsr ^ (_lfsr >> tap)) & 1u;
        _lfsr = (_lfsr >> 1) | (bit << 14);
    }

    const Tone& _tone;
    double _phase = 0.0;
    std::uint32_t _lfsr;
};

} // namespace

void RenderTone(const Tone& tone, std::vector<float>& out, long first, int rate, bool wrap) {
    if (out.empty()) return;
    const long size = static_cast<long>(out.size());
    const long count = static_cast<long>(std::ceil((tone.hold + std::max(tone.release, kMinRelease)) * rate));
    const double bendTime = tone.bendTime > 0.0 ? tone.bendTime : tone.hold;
    const double bendOctaves = tone.to > 0.0 ? std::log2(tone.to / tone.freq) : tone.bend / 12.0;
    Oscillator osc(tone);
    for (long i = 0; i < count; ++i) {
        long at = first + i;
        if (wrap)
            at %= size;
        else if (at >= size)
            break;
        const double t = static_cast<double>(i) / rate;
        double octaves = bendOctaves * std::min(t / bendTime, 1.0);
        if (tone.vib > 0.0 && t > tone.vibDelay) {
            const double fadeIn = std::min((t - tone.vibDelay) / 0.1, 1.0);
            octaves += fadeIn * tone.vib / 12.0 * std::sin(2.0 * std::numbers::pi * tone.vibRate * (t - tone.vibDelay));
        }
        const double v = osc.Next(tone.freq * std::exp2(octaves), rate);
        out[static_cast<size_t>(at)] += static_cast<float>(v * Envelope(tone, t) * tone.vol);
    }
}

} // namespace sfx
