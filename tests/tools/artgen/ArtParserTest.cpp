#include "tools/artgen/ArtParser.h"

#include <map>

#include <gtest/gtest.h>

namespace {

using artgen::ArtGroup;
using artgen::ArtParser;
using artgen::ParseError;

// Included files come from this table instead of the disk.
std::map<std::string, std::string>& Files() {
    // One table shared by the tests and by kInclude, which has no access to the fixture. SetUp
    // assigns it as a whole, so an entry added by one test does not reach the next.
    static std::map<std::string, std::string> files;
    return files;
}

const artgen::IncludeReader kInclude = [](std::string_view name, std::string& text, std::string& label) {
    auto it = Files().find(std::string(name));
    if (it == Files().end()) return false;
    text = it->second;
    // The label differs from the name in the include line on purpose of the checks below: a
    // message can then show whether it quotes the directive (bad.pal) or the included file
    // (art/bad.pal).
    label = "art/" + it->first;
    return true;
};

ArtGroup Parse(const std::string& text) { return ArtParser::Parse(text, "art/test.art", "test", kInclude); }

std::string ErrorOf(const std::string& text) {
    try {
        Parse(text);
    } catch (const ParseError& e) {
        return e.message;
    }
    // Matches none of the expected messages, so a faulty text that parses without complaint fails
    // its test instead of slipping through.
    return "(no error)";
}

class ArtParserTest : public ::testing::Test {
protected:
    void SetUp() override {
        Files() = {{"base.pal", "a #102030\nb #405060   # a comment\nc #ffffff80\ndistinct a b\n"},
                   {"bad.pal", "a #102030\nq #12345\n"},
                   {"loop.pal", "include loop.pal\n"}};
    }
};

TEST_F(ArtParserTest, Parse_Sprites_TakeTheirOptionsAndTheDefaults) {
    const ArtGroup group = Parse(R"(# sprites
include base.pal
color b #aabbcc
sprite still 3x1
frame
ab.
sprite spin 2x1 fps 12
frame
ab
frame
ba
sprite opening 2x2 once pivot 0 1.5   # plays once
frame
aa
a.
frame
bb
b.
)");
    ASSERT_EQ(group.sprites.size(), 3u);
    const auto& still = group.sprites[0];
    EXPECT_EQ(still.name, "still");
    EXPECT_EQ(still.width, 3);
    EXPECT_EQ(still.height, 1);
    EXPECT_DOUBLE_EQ(still.fps, 8.0);
    EXPECT_FALSE(still.loop) << "one frame is still";
    // Without a pivot option the pivot is the centre in pixels: 3x1 gives 1.5 and 0.5.
    EXPECT_DOUBLE_EQ(still.pivotX, 1.5);
    EXPECT_DOUBLE_EQ(still.pivotY, 0.5);
    EXPECT_TRUE(group.sprites[1].loop) << "more than one frame loops by default";
    EXPECT_DOUBLE_EQ(group.sprites[1].fps, 12.0);
    const auto& opening = group.sprites[2];
    EXPECT_FALSE(opening.loop);
    EXPECT_DOUBLE_EQ(opening.pivotX, 0.0);
    EXPECT_DOUBLE_EQ(opening.pivotY, 1.5);
    EXPECT_EQ(opening.frames[1], (std::vector<std::string>{"bb", "b."}));

    // Six hex digits give an opaque colour; the eight digits of c below carry their own alpha,
    // 0x80.
    EXPECT_EQ(group.ColorOf('a'), (artgen::Rgba{0x10, 0x20, 0x30, 0xff}));
    EXPECT_EQ(group.ColorOf('b'), (artgen::Rgba{0xaa, 0xbb, 0xcc, 0xff})) << "the file's own letter wins";
    EXPECT_EQ(group.ColorOf('c'), (artgen::Rgba{0xff, 0xff, 0xff, 0x80}));
    EXPECT_EQ(group.palette.distinct(), (std::vector<char>{'a', 'b'}));
}

TEST_F(ArtParserTest, Copy_MirrorsAndSwapsLettersOfTheSource) {
    const ArtGroup group = Parse(R"(include base.pal
sprite flag 3x2 pivot 1 0
frame
ab.
aac
copy flag_x from flag flipx swap ab ba
copy flag_y from flag flipy
)");
    ASSERT_EQ(group.sprites.size(), 3u);
    // Row by row: "ab." flips to ".ba" and swaps to ".ab"; "aac" flips to "caa" and swaps to
    // "cbb". Swapping in turn, a to b and then b to a, would leave no b at all.
    EXPECT_EQ(group.sprites[1].frames[0], (std::vector<std::string>{".ab", "cbb"})) << "swaps at once, not in turn";
    // Width 3 minus the source pivot 1. For flag_y below it is height 2 minus 0.
    EXPECT_DOUBLE_EQ(group.sprites[1].pivotX, 2.0) << "the pivot is mirrored with the picture";
    EXPECT_EQ(group.sprites[2].frames[0], (std::vector<std::string>{"aac", "ab."}));
    EXPECT_DOUBLE_EQ(group.sprites[2].pivotY, 2.0);
    EXPECT_EQ(group.sprites[0].frames[0], (std::vector<std::string>{"ab.", "aac"})) << "the source is untouched";
}

TEST_F(ArtParserTest, Faults_NameTheFileAndLine) {
    struct Case {
        const char* text;
        const char* expected; // the start of the message
    };
    const Case cases[] = {
        {"include base.pal\nsprite s 2x1\nframe\naaa\n", "art/test.art:4: row 1 of frame 1 of 's' has 3 pixels"},
        {"include base.pal\nsprite s 2x2\nframe\naa\nsprite t 1x1\n", "art/test.art:5: frame 1 of 's' has 1 rows"},
        {"include base.pal\nsprite s 2x1\nframe\naa\naa\n",
         "art/test.art:5: unknown directive 'aa' (or a row too many"},
        {"include base.pal\nsprite s 2x1\nframe\naz\n", "art/test.art:4: letter 'z' (column 2) has no colour"},
        {"frame\n", "art/test.art:1: \"frame\" outside a sprite"},
        {"sprite s 2x1\nsprite t 2x1\nframe\n..\n", "art/test.art:1: 's' has no frames"},
        {"sprite s 1x1\nframe\n.\nsprite s 1x1\nframe\n.\n", "art/test.art:4: a second sprite called 's'"},
        {"sprite s 0x4\n", "art/test.art:1: '0x4' is not a size"},
        {"sprite s 1x1 fps 0\n", "art/test.art:1: fps takes a number above 0"},
        {"sprite s 1x1 bounce\n", "art/test.art:1: unexpected 'bounce'"},
        {"sprite a/b 1x1\n", "art/test.art:1: 'a/b' is not a sprite name"},
        {"color x #12345\n", "art/test.art:1: '#12345' is not a colour"},
        {"color . #123456\n", "art/test.art:1: '.' cannot be a palette letter"},
        {"copy t from nothing\n", "art/test.art:1: no sprite 'nothing' above to copy"},
        {"sprite s 1x1\nframe\n.\ncopy t from s swap abc\n", "art/test.art:4: swap takes pairs of letters"},
        {"include base.pal\nsprite s 1x1\nframe\na\ncopy t from s swap az\n",
         "art/test.art:6: the copy 't' draws with letter 'z'"},
        {"include missing.pal\n", "art/test.art:1: cannot read the included file 'missing.pal'"},
        {"\n\ninclude bad.pal\n", "art/test.art:3: in 'bad.pal': art/bad.pal:2: '#12345' is not a colour"},
        {"include loop.pal\n", "art/test.art:1: in 'loop.pal': art/loop.pal:1: "},
        {"draw s\n", "art/test.art:1: unknown directive 'draw'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ErrorOf(c.text).substr(0, std::string(c.expected).size()), c.expected) << ErrorOf(c.text);
    }
}

TEST_F(ArtParserTest, Palette_DistinctNamesOnlyDefinedLetters) {
    // Added after SetUp, so the entry exists for this test alone.
    Files()["d.pal"] = "a #000000\ndistinct a q\n";
    EXPECT_EQ(ErrorOf("include d.pal\n"),
              "art/test.art:1: in 'd.pal': art/d.pal:2: distinct: 'q' is not a letter defined above");
}

} // namespace
