/*
 * Filters a clip, measures its peak and loudness, and brings it to the target level of its kind.
 * Master ties the parts together: it measures the loudness, applies the missing gain, limits the
 * peaks and measures again, as limiting changes the loudness. Everything works in place on one
 * buffer, and levels pass between functions in decibels.
 */
#include "tools/sfxgen/Mastering.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace sfx {

double DbToGain(double db) { return std::pow(10.0, db / 20.0); }
// -200 stands in for the minus infinity of silence; Master tests for it.
double GainToDb(double gain) { return gain > 0.0 ? 20.0 * std::log10(gain) : -200.0; }

void LowPass(std::vector<float>& samples, double cutoff, int rate, bool periodic) {
    if (samples.empty() || cutoff <= 0.0) return;
    // The share of the gap to the input that the output closes per sample. A cutoff of 9000 at
    // 22050 Hz gives about 0.92; lower cutoffs give less and smooth more.
    const double a = 1.0 - std::exp(-2.0 * std::numbers::pi * cutoff / rate);
    double y = 0.0;
    // This pass changes no samples; it only brings `y` to the state it has at the loop's end.
    if (periodic)
        for (float x : samples) y += a * (x - y);
    for (float& x : samples) {
        y += a * (x - y);
        x = static_cast<float>(y);
    }
}

double PeakDb(const std::vector<float>& samples) {
    double peak = 0.0;
    for (float x : samples) peak = std::max(peak, static_cast<double>(std::abs(x)));
    return GainToDb(peak);
}

double LoudnessDb(const std::vector<float>& samples, int rate) {
    // 220 samples at 22050 Hz. The rate must be at least 100, or the block would be empty and the
    // loop below would not advance.
    const size_t block = static_cast<size_t>(rate / 100);
    std::vector<double> powers;
    for (size_t i = 0; i < samples.size(); i += block) {
        const size_t end = std::min(samples.size(), i + block);
        double sum = 0.0;
        for (size_t j = i; j < end; ++j) sum += double(samples[j]) * samples[j];
        powers.push_back(sum / double(end - i));
    }
    auto gatedMean = [&](double threshold) {
        double sum = 0.0;
        int n = 0;
        for (double p : powers)
            if (p > threshold) sum += p, ++n;
        return n > 0 ? sum / n : 0.0;
    };
    // The blocks hold power, the square of amplitude, so the gain is squared too: -70 dB is a
    // power of 1e-7.
    const double ungated = gatedMean(DbToGain(-70.0) * DbToGain(-70.0));
    // With silence both the mean and this threshold are 0, no block passes, and the result is
    // -200.
    const double gated = gatedMean(ungated * std::pow(10.0, -10.0 / 10.0));
    return gated > 0.0 ? 10.0 * std::log10(gated) : -200.0;
}

double TargetLoudnessDb(Kind kind) {
    switch (kind) {
    case Kind::Effect: return -15.0;
    case Kind::Ui: return -20.0;
    case Kind::Music: return -19.0;
    }
    return -20.0;
}

namespace {

// Gain that keeps every sample under the ceiling: it drops ahead of a peak over a few
// milliseconds (a ramp, not a step, so no click) and recovers slowly after it.
void Limit(std::vector<float>& samples, int rate, double ceiling) {
    const size_t n = samples.size();
    std::vector<double> gain(n);
    for (size_t i = 0; i < n; ++i) {
        const double a = std::abs(samples[i]);
        gain[i] = a > ceiling ? ceiling / a : 1.0;
    }
    // 44 samples at 22050 Hz, about 2 ms.
    const size_t ahead = static_cast<size_t>(rate / 500);
    const double recover = 1.0 - std::exp(-1.0 / (0.08 * rate));
    double level = 1.0;
    for (size_t i = 0; i < n; ++i) {
        // Drops at once when a peak needs it, then closes the gap to 1 gradually, with a time
        // constant of 80 ms.
        level = std::min(gain[i], level + (1.0 - level) * recover);
        gain[i] = level;
    }
    // Walks backwards so that the gain falls by at most 1/ahead per sample: a drop of 0.5 is
    // spread over 22 samples. Taking the minimum only ever lowers a gain, so the ceiling still
    // holds.
    for (size_t i = n; i-- > 1;) gain[i - 1] = std::min(gain[i - 1], gain[i] + 1.0 / double(ahead));
    for (size_t i = 0; i < n; ++i) samples[i] = static_cast<float>(samples[i] * gain[i]);
}

} // namespace

void Master(std::vector<float>& samples, int rate, Kind kind, double ceilingDb) {
    // Limiting takes some loudness away; a few rounds win it back.
    for (int round = 0; round < 4; ++round) {
        const double loudness = LoudnessDb(samples, rate);
        // Silence has no level to raise, and a clip within 0.1 dB of its target is left as it is.
        if (loudness <= -200.0 || std::abs(TargetLoudnessDb(kind) - loudness) < 0.1) return;
        const double gain = DbToGain(TargetLoudnessDb(kind) - loudness);
        for (float& x : samples) x = static_cast<float>(x * gain);
        Limit(samples, rate, DbToGain(ceilingDb));
    }
}

} // namespace sfx
