#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/AudioClip.h"
#include "engine/data/Resources.h"
#include "engine/data/Sprite.h"
#include "engine/platform/sdl/Picture.h"
#include "engine/render/Animator.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/support/EngineFixture.h"

namespace {

namespace fs = std::filesystem;
using eng::Resources;
using eng::Sprite;
using eng::SpriteFrame;

// An asset root of the test's own with pictures and atlas descriptions written into it.
class AtlasTest : public testsupport::EngineTest {
protected:
    fs::path root;

    void SetUp() override {
        // mkdtemp replaces the six X's in this very string with a unique ending, so the string
        // holds the real directory name afterwards.
        std::string pattern = ::testing::TempDir() + "tumbledown-atlas-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root = pattern;
        Resources::SetRoot(root);
    }
    void TearDown() override {
        // The root is shared by the whole process, so it goes back to the real assets before the
        // temporary directory is removed.
        Resources::SetRoot(TD_ASSET_DIR);
        std::error_code ec;
        // With an error code given, a failed removal is not thrown out of the teardown.
        fs::remove_all(root, ec);
    }

    // Writes an opaque white PNG of the given size; the tests depend on its dimensions, not on
    // what it shows.
    void Picture(const std::string& relative, int w, int h) {
        eng::Picture picture;
        picture.size = {w, h};
        // Four bytes a pixel; 255 in each makes every pixel white with full alpha.
        picture.rgba.assign(size_t(w) * size_t(h) * 4, 255);
        fs::create_directories((root / relative).parent_path());
        std::string error;
        ASSERT_TRUE(picture.Save((root / relative).string(), error)) << error;
    }
    void Write(const std::string& relative, const std::string& text) {
        fs::create_directories((root / relative).parent_path());
        std::ofstream(root / relative) << text;
    }
};

TEST_F(AtlasTest, Load_FindsAtlasSpritesByNameWithTheirFramesTimingAndPivot) {
    Picture("sprites/objects.png", 64, 16);
    Write("sprites/objects.atlas.json", R"({"image": "objects.png", "sprites": {
        "objects/coin": {"frames": [[0,0,16,16],[16,0,16,16],[32,0,16,16]], "fps": 10, "loop": true, "pivot": [8, 12]},
        "objects/chest_opening": {"frames": [[48,0,16,8],[48,8,16,8]], "loop": false},
        "objects/dot": {"frames": [[0,0,4,2]]}}})");
    Picture("sprites/tiles/cave.png", 32, 32);
    Write("sprites/tiles/cave.atlas.json",
          R"({"image": "cave.png", "sprites": {"tiles/cave/ground": {"frames": [[0,0,32,32]]}}})");
    Picture("sprites/plain.png", 5, 3);
    Picture("sprites/objects/dot.png", 9, 9);

    eng::LogCapture capture;
    const Sprite* coin = Resources::Load<Sprite>("sprite:objects/coin");
    ASSERT_NE(coin, nullptr);
    EXPECT_FALSE(coin->missing());
    EXPECT_EQ(coin->path(), "sprites/objects.png");
    EXPECT_EQ(coin->frames(), (std::vector<SpriteFrame>{{0, 0, 16, 16}, {16, 0, 16, 16}, {32, 0, 16, 16}}));
    EXPECT_EQ(coin->size(), glm::ivec2(16, 16)) << "the size of a frame, not of the atlas";
    EXPECT_FLOAT_EQ(coin->fps(), 10.0f);
    EXPECT_TRUE(coin->loop());
    EXPECT_EQ(coin->pivot(), glm::vec2(8, 12));

    const Sprite* chest = Resources::Load<Sprite>("objects/chest_opening");
    ASSERT_NE(chest, nullptr);
    EXPECT_FALSE(chest->loop());
    EXPECT_FLOAT_EQ(chest->fps(), Sprite::kDefaultFps);
    EXPECT_EQ(chest->pivot(), glm::vec2(8, 4)) << "the centre by default";

    const Sprite* ground = Resources::Load<Sprite>("tiles/cave/ground");
    ASSERT_NE(ground, nullptr);
    EXPECT_EQ(ground->path(), "sprites/tiles/cave.png") << "the image is beside its description";

    const Sprite* plain = Resources::Load<Sprite>("plain");
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->path(), "sprites/plain.png") << "a picture of the name still works";
    EXPECT_EQ(plain->frames(), (std::vector<SpriteFrame>{{0, 0, 5, 3}}));
    EXPECT_FALSE(plain->animated());
    EXPECT_EQ(Resources::Load<Sprite>("objects/dot")->path(), "sprites/objects.png") << "the atlas wins";
    EXPECT_TRUE(capture.Lines().empty()) << ::testing::PrintToString(capture.Texts());
}

TEST_F(AtlasTest, Load_BrokenDescriptions_AreLoggedWithFileAndKeyAndOnlyTheirFaultsSkipped) {
    Picture("sprites/fx.png", 16, 8);
    Write("sprites/fx.atlas.json", R"({"image": "fx.png", "sprites": {
        "fx/good": {"frames": [[0,0,8,8]]},
        "fx/outside": {"frames": [[0,0,8,8],[12,0,8,8]]},
        "fx/empty": {"frames": []},
        "fx/slow": {"frames": [[0,0,8,8]], "fps": 0},
        "fx/bent": {"frames": [[0,0,8,8]], "pivot": [1]},
        "fx/negative": {"frames": [[-8,0,8,8]]}}})");
    Write("sprites/broken.atlas.json", "{ not json");
    Write("sprites/nopicture.atlas.json", R"({"image": "gone.png", "sprites": {"gone/x": {"frames": [[0,0,1,1]]}}})");
    Write("sprites/climbs.atlas.json", R"({"image": "../../etc/x.png", "sprites": {}})");

    eng::LogCapture capture;
    const Sprite* good = Resources::Load<Sprite>("fx/good");
    ASSERT_NE(good, nullptr);
    EXPECT_FALSE(good->missing());
    for (const char* name : {"fx/outside", "fx/empty", "fx/slow", "fx/bent", "fx/negative", "gone/x"}) {
        const Sprite* sprite = Resources::Load<Sprite>(name);
        ASSERT_NE(sprite, nullptr) << name;
        EXPECT_TRUE(sprite->missing()) << name << " is left out, so it is a missing sprite";
    }
    for (const char* line :
         {"sprites/fx.atlas.json: sprites.fx/outside: frames[1]: expected [x, y, w, h] inside the 16x8 picture",
          "sprites/fx.atlas.json: sprites.fx/empty: frames: expected a list",
          "sprites/fx.atlas.json: sprites.fx/slow: fps: expected a number above 0",
          "sprites/fx.atlas.json: sprites.fx/bent: pivot: expected [x, y]",
          "sprites/fx.atlas.json: sprites.fx/negative: frames[0]", "sprites/broken.atlas.json",
          "sprites/nopicture.atlas.json: image: 'sprites/gone.png' is not a PNG", "sprites/climbs.atlas.json: image:"})
        EXPECT_EQ(capture.Count(line), 1) << line << "\n" << ::testing::PrintToString(capture.Texts());

    capture.Clear();
    Resources::Load<Sprite>("fx/another");
    EXPECT_EQ(capture.Count("atlas.json"), 0) << "the descriptions are read once";
}

TEST_F(AtlasTest, Load_MusicClips_LiveUnderMusic) {
    // Four bytes are no playable song, but they are enough here: the clip counts as present
    // because its file exists.
    Write("music/title.ogg", "OggS");
    const auto* title = Resources::Load<eng::AudioClip>("clip:music/title");
    ASSERT_NE(title, nullptr);
    EXPECT_FALSE(title->missing());
    EXPECT_EQ(title->path(), "music/title.ogg");
    eng::LogCapture capture;
    const auto* end = Resources::Load<eng::AudioClip>("clip:music/end");
    ASSERT_NE(end, nullptr);
    EXPECT_TRUE(end->missing());
    // The whole log is compared, so the missing clip gives this one message, with the path that
    // was tried, and nothing else.
    EXPECT_EQ(capture.Texts(), (std::vector<std::string>{"clip 'music/end' not found (music/end.ogg)"}));
}

TEST(SpriteTest, FrameAt_LoopsWrapsAndOnceStopsOnTheLastFrame) {
    const Sprite loop("loop", "sprites/a.png",
                      Sprite::Animation{{{0, 0, 1, 1}, {1, 0, 1, 1}, {2, 0, 1, 1}}, 4.0f, true});
    const Sprite once("once", "sprites/a.png",
                      Sprite::Animation{{{0, 0, 1, 1}, {1, 0, 1, 1}, {2, 0, 1, 1}}, 4.0f, false});
    const Sprite still("still", "sprites/a.png", glm::ivec2(4), false);
    struct Case {
        double seconds;
        int loopFrame, onceFrame;
    };
    const Case cases[] = {{-1.0, 0, 0}, {0.0, 0, 0},  {0.24, 0, 0}, {0.25, 1, 1},
                          {0.7, 2, 2},  {0.75, 0, 2}, {1.0, 1, 2},  {1e6 + 0.25, 2, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(loop.FrameAt(c.seconds), c.loopFrame);
        EXPECT_EQ(once.FrameAt(c.seconds), c.onceFrame);
        EXPECT_EQ(still.FrameAt(c.seconds), 0);
    }
}

// 60 frames a second against a 4 fps sprite: a new frame every 15 engine frames.
TEST_F(AtlasTest, SpriteRenderer_PlaysOnceFromWhenTheSpriteWasSet) {
    const Sprite::Animation animation{{{0, 0, 1, 1}, {1, 0, 1, 1}, {2, 0, 1, 1}}, 4.0f, false};
    Sprite opening("opening", "sprites/a.png", animation);
    Sprite spin("spin", "sprites/a.png", Sprite::Animation{animation.frames, 4.0f, true});
    auto* renderer = eng::GameObject::Create("Chest")->AddComponent<eng::SpriteRenderer>();
    // 20 frames are 0.33 s, where the clock alone would already give frame 1; only a count from
    // SetSprite can give 0 next.
    Frames(20);
    renderer->SetSprite(&opening);
    EXPECT_EQ(renderer->CurrentFrame(), 0) << "starts at its first frame, whatever the clock says";
    // One frame past the 15 that the first picture lasts, so the check does not sit on the
    // boundary.
    Frames(16);
    EXPECT_EQ(renderer->CurrentFrame(), 1);
    // 76 frames in all are 1.27 s, which would be picture 5 of a sprite that has only 0 to 2.
    Frames(60);
    EXPECT_EQ(renderer->CurrentFrame(), 2) << "stays on its last frame";

    // Game code may put a sprite straight into the field: it counts from when first drawn.
    renderer->sprite = &spin;
    EXPECT_EQ(renderer->CurrentFrame(), spin.FrameAt(eng::Time::timeAsDouble())) << "looping ones run on the clock";
    // The clock is well past the length of this sprite by now, so frame 0 shows that the count
    // began anew without a call to SetSprite.
    renderer->sprite = &opening;
    EXPECT_EQ(renderer->CurrentFrame(), 0);
    Frames(16);
    EXPECT_EQ(renderer->CurrentFrame(), 1);
}

TEST_F(AtlasTest, Animator_EnteringAState_StartsItsSpriteFromTheFirstFrame) {
    Sprite idle("idle", "sprites/a.png", glm::ivec2(4), false);
    Sprite opening("opening", "sprites/a.png", Sprite::Animation{{{0, 0, 1, 1}, {1, 0, 1, 1}}, 4.0f, false});
    eng::GameObject* chest = eng::GameObject::Create("Chest");
    // Components on an active object wake as soon as they are added; keeping it inactive lets the
    // animator's lists be filled before it wakes.
    chest->SetActive(false);
    auto* renderer = chest->AddComponent<eng::SpriteRenderer>();
    auto* animator = chest->AddComponent<eng::Animator>();
    animator->parameters = {"open:trigger"};
    animator->states = {"Closed", "Open"};
    // Goes with the states by position: idle for Closed, opening for Open.
    animator->stateSprites = {&idle, &opening};
    animator->transitions = {"Closed -> Open: open"};
    chest->SetActive(true);
    // 1.5 s in the closed state, long enough for a sprite timed from the start of the game to be
    // on its last frame already.
    Frames(90);
    animator->SetTrigger("open");
    // The trigger is acted on during a frame, so one has to pass before the new sprite is in
    // place.
    Frames(1);
    ASSERT_EQ(renderer->sprite.Get(), &opening);
    EXPECT_EQ(renderer->CurrentFrame(), 0);
    // 15 frames are exactly the quarter second that the first picture lasts, counted from the
    // frame in which the state was entered.
    Frames(15);
    EXPECT_EQ(renderer->CurrentFrame(), 1);
}

} // namespace
