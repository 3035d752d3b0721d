#include <algorithm>
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "tools/sfxgen/EffectParser.h"
#include "tools/sfxgen/Generator.h"
#include "tools/sfxgen/Mastering.h"
#include "tools/sfxgen/ScoreParser.h"

namespace {

// A note still ringing when the loop ends sounds on at its start, so the seam is seamless.
TEST(SfxgenRender, ANoteOverTheLoopEnd_RingsOnAtTheStart) {
    const sfx::Score score =
        sfx::ParseScore("tempo 120\ninstrument long wave=sine release=0.4\nchannel a\n  @long r2. o4 a4\n", "m.score");
    const std::vector<float> samples = sfx::RenderScore(score);
    ASSERT_EQ(samples.size(), 44100u);
    float head = 0.0f;
    for (size_t i = 0; i < 2000; ++i) head = std::max(head, std::abs(samples[i]));
    EXPECT_GT(head, 0.05f);
    EXPECT_LT(std::abs(samples.front() - samples.back()), 0.05f);
}

TEST(SfxgenRender, NoiseIsTheSameEveryRun_AndASeedChangesIt) {
    const auto effects = sfx::ParseEffects(
        "sound a\n  tone wave=noise freq=8000 seed=5\nsound b\n  tone wave=noise freq=8000 seed=5\n"
        "sound c\n  tone wave=noise freq=8000 seed=6\n",
        "fx.sfx");
    ASSERT_EQ(effects.size(), 3u);
    EXPECT_EQ(sfx::RenderEffect(effects[0]), sfx::RenderEffect(effects[1]));
    EXPECT_NE(sfx::RenderEffect(effects[0]), sfx::RenderEffect(effects[2]));
}

// A lone spike over a quiet tone: brought up to the class's loudness, the spike would clip.
TEST(SfxgenRender, Mastering_KeepsEveryPeakUnderTheCeilingWithoutAStep) {
    std::vector<float> samples(22050);
    for (size_t i = 0; i < samples.size(); ++i) samples[i] = 0.01f * std::sin(float(i) * 0.05f);
    samples[11025] = 0.5f;
    sfx::Master(samples, 22050, sfx::Kind::Effect, -1.2);
    EXPECT_LE(sfx::PeakDb(samples), -1.2 + 1e-6);
    EXPECT_NEAR(sfx::LoudnessDb(samples, 22050), sfx::TargetLoudnessDb(sfx::Kind::Effect), 1.0);
    // The gain ramps down ahead of the spike instead of jumping.
    float biggestStep = 0.0f;
    for (size_t i = 11025 - 200; i < 11025 - 1; ++i)
        biggestStep = std::max(biggestStep, std::abs(samples[i + 1] - samples[i]));
    EXPECT_LT(biggestStep, 0.05f);
}

} // namespace
