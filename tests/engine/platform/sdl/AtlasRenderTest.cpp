#include <fstream>

#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/data/Sprite.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tilemap/Grid.h"
#include "engine/tilemap/Tilemap.h"
#include "tests/engine/platform/sdl/RenderTestSupport.h"

namespace {

using namespace render_test;

// One atlas of 8x8 squares: red, green, blue (the animation), white, yellow, magenta.
constexpr uint8_t kColors[6][3] = {{255, 0, 0},     {0, 255, 0},   {0, 0, 255},
                                   {255, 255, 255}, {255, 255, 0}, {255, 0, 255}};
// The order matches kColors and also the squares' places in the image: square n covers columns 8n
// to 8n + 7, so blue, 2, starts at 16.
enum Square { kRed, kGreen, kBlue, kWhite, kYellow, kMagenta };

class AtlasRenderTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        Sprite("t", {48, 8}, [](int x, int, uint8_t* p) {
            const uint8_t* c = kColors[x / 8];
            p[0] = c[0], p[1] = c[1], p[2] = c[2], p[3] = 255;
        });
        std::ofstream(assets / "sprites" / "t.atlas.json") << R"({"image": "t.png", "sprites": {
            "t/anim": {"frames": [[0,0,8,8],[8,0,8,8],[16,0,8,8]], "fps": 4, "loop": true},
            "t/corner": {"frames": [[24,0,8,8]], "pivot": [0, 0]}}})";
    }

    // 32 pixels a unit; world (0, 0) is the picture's centre.
    void Camera(glm::ivec2 size) {
        auto* camera = Object("Camera", {0.0f, 0.0f, -10.0f})->AddComponent<eng::Camera>();
        // orthographicSize is half the view's height in units. For 64 pixels it is 1, so 2 units
        // span 64 pixels, or 32 each; for 128 pixels it is 2, which gives the same scale.
        camera->orthographicSize = static_cast<float>(size.y) / 64.0f;
        camera->pixelTargetSize = size;
        camera->pixelTargetScale = 1;
    }

    eng::SpriteRenderer* Renderer(const char* sprite, glm::vec3 at) {
        auto* renderer = Object(sprite, at)->AddComponent<eng::SpriteRenderer>();
        renderer->sprite = eng::Resources::Load<eng::Sprite>(sprite);
        return renderer;
    }

    static bool Is(const eng::Picture& picture, int x, int y, Square square) {
        const uint8_t* c = kColors[square];
        return SameColor(picture.At(x, y), c[0], c[1], c[2]);
    }
};

TEST_F(AtlasRenderTest, Sprites_DrawTheirFrameAtThePivot_AndLoopOnTheClock) {
    StartEngine({64, 64});
    Camera({64, 64});
    Renderer("t/corner", {0.0f, 0.0f, 0.0f});             // its top left on the centre
    Renderer("t/anim", {-0.5f, 0.5f, 0.0f});              // centred on (16, 16)
    Renderer("t/anim", {0.5f, 0.5f, 0.0f})->flipX = true; // centred on (48, 16)
    engine->Frame(1.0f / 60.0f);
    eng::Picture picture = Render({64, 64});
    EXPECT_TRUE(Is(picture, 32, 32, kWhite));
    EXPECT_TRUE(Is(picture, 39, 39, kWhite));
    EXPECT_TRUE(IsBlack(picture.At(31, 31))) << "nothing up and left of the pivot";
    EXPECT_TRUE(IsBlack(picture.At(40, 40))) << "one frame, not the whole atlas";
    EXPECT_TRUE(Is(picture, 12, 12, kRed));
    EXPECT_TRUE(Is(picture, 19, 19, kRed));
    EXPECT_TRUE(IsBlack(picture.At(20, 16)));
    EXPECT_TRUE(Is(picture, 48, 16, kRed)) << "a mirrored sprite shows the same frame, mirrored";

    engine->RunFrames(15); // a quarter of a second: the next frame at 4 a second
    picture = Render({64, 64});
    EXPECT_TRUE(Is(picture, 16, 16, kGreen));
    EXPECT_TRUE(Is(picture, 48, 16, kGreen));
    engine->RunFrames(30);
    EXPECT_TRUE(Is(Render({64, 64}), 16, 16, kRed)) << "after the last frame it starts again";
}

TEST_F(AtlasRenderTest, TileLayer_FillsItsCells_AndTilesAnimate) {
    StartEngine({128, 128});
    Camera({128, 128});
    eng::GameObject* grid = Object("Grid", {-2.0f, -2.0f, 0.0f});
    grid->AddComponent<eng::Grid>();
    auto* floor = Object("Floor1", glm::vec3(0.0f), grid->transform())->AddComponent<eng::Tilemap>();
    floor->sortingLayerName = "Floor1";
    // Cell (c, r) covers pixels 32c..32c+31 across and, y growing up, 96-32r..127-32r down.
    for (glm::ivec3 cell : {glm::ivec3(0, 3, 0), glm::ivec3(1, 3, 0), glm::ivec3(1, 2, 0)})
        floor->SetTile(cell, {1, "sprite:t/corner"});
    floor->SetTile({3, 0, 0}, {2, "sprite:t/anim"});
    engine->Frame(1.0f / 60.0f);
    eng::Picture picture = Render({128, 128});

    EXPECT_TRUE(Is(picture, 16, 16, kWhite)) << "a tile fills its cell";
    EXPECT_TRUE(Is(picture, 40, 40, kWhite));
    EXPECT_TRUE(IsBlack(picture.At(16, 48))) << "an empty cell stays empty";

    EXPECT_TRUE(Is(picture, 110, 110, kRed));
    engine->RunFrames(15);
    picture = Render({128, 128});
    EXPECT_TRUE(Is(picture, 110, 110, kGreen)) << "tiles of an animated sprite animate too";
}

} // namespace
