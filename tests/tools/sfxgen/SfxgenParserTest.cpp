#include <string>

#include <gtest/gtest.h>

#include "tools/sfxgen/EffectParser.h"
#include "tools/sfxgen/ScoreParser.h"
#include "tools/sfxgen/SourceText.h"

namespace {

struct BadSource {
    const char* text;
    const char* where; // "file:line:"
    const char* says;
};

// A source that parses gives "(no error)", which fails both checks of the caller and shows up in
// the message. Exceptions of other types pass through and fail the test.
std::string ErrorOf(auto parse, const char* text, const std::string& file) {
    try {
        parse(text, file);
    } catch (const sfx::ParseError& e) {
        return e.what();
    }
    return "(no error)";
}

TEST(SfxgenParser, EffectMistakes_NameTheFileAndLine) {
    const BadSource cases[] = {
        {"sound a\n  tone wave=square\n  tone frq=3\n", "fx.sfx:3:", "unknown key 'frq'"},
        {"sound a\n  tone wave=buzz\n", "fx.sfx:2:", "unknown wave 'buzz'"},
        {"# intro\nsound a\n  tone freq=abc\n", "fx.sfx:3:", "'abc' is not a number"},
        {"sound a\n  tone sustain=1.5\n", "fx.sfx:2:", "sustain must be from 0 to 1"},
        {"sound a\n  tone freq=0\n", "fx.sfx:2:", "freq must be more than 0"},
        {"sound a\n  tone\nsound a\n  tone\n", "fx.sfx:3:", "defined twice"},
        {"sound a\n\nsound b\n  tone\n", "fx.sfx:1:", "has no tone"},
        {"  tone\n", "fx.sfx:1:", "outside any sound"},
        {"sound Bad-Name\n  tone\n", "fx.sfx:1:", "lower-case"},
        {"noise a\n", "fx.sfx:1:", "expected 'sound <name>'"},
    };
    for (const BadSource& c : cases) {
        const std::string error = ErrorOf(sfx::ParseEffects, c.text, "fx.sfx");
        EXPECT_TRUE(error.starts_with(c.where)) << c.text << "-> " << error;
        EXPECT_NE(error.find(c.says), std::string::npos) << c.text << "-> " << error;
    }
}

TEST(SfxgenParser, ScoreMistakes_NameTheFileAndLine) {
    const char* head = "instrument p wave=square\n"; // line 1
    const BadSource cases[] = {
        {"channel a\n  @p c4\n  c4 x4\n", "m.score:4:", "unexpected 'x'"},
        {"channel a\n  c4\n", "m.score:3:", "before any instrument"},
        {"channel a\n  @q c4\n", "m.score:3:", "unknown instrument 'q'"},
        {"channel a\n  @p c5\n", "m.score:3:", "does not divide a whole note"},
        {"channel a\n  @p [c4\n", "m.score:3:", "'[' without ']'"},
        {"channel a\n  @p c4 ]\n", "m.score:3:", "']' without '['"},
        {"channel a\n  @p o9 c4\n", "m.score:3:", "octave must be from 0 to 8"},
        {"channel a\n  @p r4 ^4\n", "m.score:3:", "'^' must follow a note"},
        {"channel a\n  @p c4\nchannel b\n  @p c2\n", "m.score:4:", "lasts 2 beats but 'a' 1"},
        {"tempo fast\nchannel a\n  @p c4\n", "m.score:2:", "'fast' is not a number"},
        {"instrument p wave=sine\nchannel a\n  @p c4\n", "m.score:2:", "defined twice"},
        {"  c4\n", "m.score:2:", "notes outside any channel"},
        {"loop 4\n", "m.score:2:", "unknown directive 'loop'"},
    };
    for (const BadSource& c : cases) {
        const std::string error = ErrorOf(sfx::ParseScore, (std::string(head) + c.text).c_str(), "m.score");
        EXPECT_TRUE(error.starts_with(c.where)) << c.text << "-> " << error;
        EXPECT_NE(error.find(c.says), std::string::npos) << c.text << "-> " << error;
    }
}

// Lengths in ticks (384 to a whole note): dots, defaults, ties, repeats and rests all count.
TEST(SfxgenParser, NoteLengths_AddUpToTheLoop) {
    const struct {
        const char* notes;
        long ticks;
        size_t count;
    } cases[] = {
        {"c4", 96, 1},          {"c4.", 144, 1},         {"c8..", 84, 1},          {"l16 c d", 48, 2},
        {"c4^16", 120, 1},      {"[c8]3", 144, 3},       {"[c8 [d16]2]2", 192, 6}, {"c12 c12 c12", 96, 3},
        {"r2 c4 | r4", 384, 1}, {"c+4 d-4 e#4", 288, 3},
    };
    for (const auto& c : cases) {
        const sfx::Score score =
            sfx::ParseScore(std::string("instrument p\nchannel a\n  @p ") + c.notes + "\n", "m.score");
        EXPECT_EQ(score.loopTicks, c.ticks) << c.notes;
        EXPECT_EQ(score.notes.size(), c.count) << c.notes;
    }
}

TEST(SfxgenParser, Notes_GetPitchTimeAndHoldFromTheScore) {
    // 120 bpm: a quarter is half a second; q4 holds half of it.
    const sfx::Score score = sfx::ParseScore(
        "tempo 120\ninstrument p vol=0.5\ninstrument drum freq=99 hold=0.05\n"
        "channel a vol=0.5\n  @p o4 q4 a4 v0 >a4 ^4\n  @drum v15 c+4\n",
        "m.score");
    ASSERT_EQ(score.notes.size(), 3u);
    EXPECT_NEAR(score.notes[0].freq, 440.0, 1e-9);
    EXPECT_NEAR(score.notes[0].hold, 0.25, 1e-9);
    EXPECT_NEAR(score.notes[0].vol, 0.25, 1e-9);
    EXPECT_NEAR(score.notes[1].freq, 880.0, 1e-9);
    EXPECT_NEAR(score.notes[1].start, 0.5, 1e-9);
    EXPECT_NEAR(score.notes[1].hold, 0.5, 1e-9); // tied: the gate covers both quarters
    EXPECT_EQ(score.notes[1].vol, 0.0);
    EXPECT_EQ(score.notes[2].freq, 99.0); // a drum keeps its own pitch and length
    EXPECT_EQ(score.notes[2].hold, 0.05);
    EXPECT_NEAR(score.notes[2].start, 1.5, 1e-9);
    EXPECT_NEAR(score.LoopSamples(22050), 2.0 * 22050, 0.5);
}

} // namespace
