#pragma once

#include <vector>

namespace sfx {

// Level classes: each is normalised to its own loudness, so clips of a class sound even.
enum class Kind { Effect, Ui, Music };

double DbToGain(double db);
double GainToDb(double gain);

// A gentle one-pole low-pass. `periodic` runs it over the buffer twice, so a loop's end
// filters into its own start.
void LowPass(std::vector<float>& samples, double cutoff, int rate, bool periodic);

// Highest absolute sample, in dBFS.
double PeakDb(const std::vector<float>& samples);
// Gated RMS in dBFS: 10 ms blocks, blocks quieter than -70 dBFS or more than 10 dB under the
// mean of the rest left out (the gating of loudness meters, without their weighting filter),
// so a long quiet tail does not make a clip count as quiet.
double LoudnessDb(const std::vector<float>& samples, int rate);

// Brings the clip to its class's loudness, limiting so no sample passes `ceilingDb`.
void Master(std::vector<float>& samples, int rate, Kind kind, double ceilingDb);
double TargetLoudnessDb(Kind kind);

} // namespace sfx
