#include <algorithm>
#include <cstddef>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/platform/sdl/AdsPanel.h"
#include "engine/platform/sdl/DrawColor.h"
#include "engine/platform/sdl/TextRenderer.h"
#include "engine/render/BoxCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Light2D.h"
#include "engine/render/SortingGroup.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/services/LocalAdsService.h"
#include "engine/tilemap/Grid.h"
#include "engine/tilemap/Tilemap.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Navigation.h"
#include "engine/ui/RectTransform.h"
#include "tests/engine/platform/sdl/RenderTestSupport.h"

namespace {

using namespace render_test;

constexpr eng::Color kRed{1.0f, 0.0f, 0.0f};
constexpr eng::Color kBlue{0.0f, 0.0f, 1.0f};

// Scene helpers that put their objects on one common spot, so that sorting and not position
// decides which of them is seen. They create objects in the running engine, so StartEngine has to
// come first.
class SdlRendererTest : public RenderTest {
protected:
    // A 64x64 picture of the unit square around (0.5, 0.5), 32 pixels a unit.
    eng::Camera* UnitCamera() {
        auto* camera = Object("Camera", {0.5f, 0.5f, -10.0f})->AddComponent<eng::Camera>();
        // This is half the visible height: 2 units over 64 pixels. The unit square therefore lands
        // on pixels 16 to 48 in both directions, with an even margin around it.
        camera->orthographicSize = 1.0f;
        camera->pixelTargetSize = {64, 64};
        camera->pixelTargetScale = 1;
        return camera;
    }

    // Makes a unit square in a flat colour. No sprite is assigned, so the drawing is a filled box
    // with an outline and a label, and a test has to sample away from both; Probe reads (20, 20),
    // four pixels in from the top left corner at 16.
    eng::SpriteRenderer* Square(const std::string& name, eng::Color color, const std::string& layer, int order,
                                eng::Transform* parent = nullptr) {
        // The position is local. Below a parent it is zero because Group already stands at (0.5,
        // 0.5); adding the offset twice would move the square away from the probed pixel.
        eng::GameObject* object = Object(name, parent ? glm::vec3(0.0f) : glm::vec3(0.5f, 0.5f, 0.0f), parent);
        object->AddComponent<eng::BoxCollider2D>();
        auto* renderer = object->AddComponent<eng::SpriteRenderer>();
        renderer->color = color;
        renderer->sortingLayerName = layer;
        renderer->sortingOrder = order;
        return renderer;
    }

    // Makes an object that sorts its children as one unit. A nested group sits at local zero, so
    // squares at any depth still cover the same pixels.
    eng::GameObject* Group(const std::string& layer, int order, eng::Transform* parent = nullptr) {
        eng::GameObject* object = Object("Group", parent ? glm::vec3(0.0f) : glm::vec3(0.5f, 0.5f, 0.0f), parent);
        auto* group = object->AddComponent<eng::SortingGroup>();
        group->sortingLayerName = layer;
        group->sortingOrder = order;
        return object;
    }

    // Inside the squares, clear of their outline and label.
    static const uint8_t* Probe(const eng::Picture& picture) { return picture.At(20, 20); }
};

// One scene and its expected winner. The scene is built after the engine and the camera exist and
// before the first frame.
struct SortCase {
    const char* name;
    // Takes the base fixture, whose helpers are protected; SortingTable makes them public, and the
    // casts in the table hold because the running test object derives from SortingTable.
    std::function<void(SdlRendererTest&)> build;
    // When false, the check is just that the probed pixel is not pure red. That also fits scenes
    // in which a wall tile rather than the blue square lies on top.
    bool redOnTop;
};

// Red and blue unit squares on the same spot; the table says which must end up on top.
class SortingTable : public SdlRendererTest {
public:
    using SdlRendererTest::Group;
    using SdlRendererTest::Object;
    using SdlRendererTest::Square;
};

TEST_F(SortingTable, LayersThenOrderThenHierarchy_AndGroupsSortAsOne) {
    const std::vector<SortCase> cases = {
        {"a later layer wins over any order",
         [](SdlRendererTest& t) {
             static_cast<SortingTable&>(t).Square("Red", kRed, "Floor1", -50);
             static_cast<SortingTable&>(t).Square("Blue", kBlue, "Interactions0", 50);
         },
         true},
        {"in one layer the higher order wins",
         [](SdlRendererTest& t) {
             static_cast<SortingTable&>(t).Square("Red", kRed, "Interactions0", 2);
             static_cast<SortingTable&>(t).Square("Blue", kBlue, "Interactions0", 1);
         },
         true},
        {"equal layer and order: later in the hierarchy wins",
         [](SdlRendererTest& t) {
             static_cast<SortingTable&>(t).Square("Red", kRed, "Interactions0", 0);
             static_cast<SortingTable&>(t).Square("Blue", kBlue, "Interactions0", 0);
         },
         false},
        {"an unknown layer is Default, below every listed one",
         [](SdlRendererTest& t) {
             static_cast<SortingTable&>(t).Square("Red", kRed, "NoSuchLayer", 100);
             static_cast<SortingTable&>(t).Square("Blue", kBlue, "Floor0", -100);
         },
         false},
        {"a group lifts its member to the group's order",
         [](SdlRendererTest& t) {
             auto& s = static_cast<SortingTable&>(t);
             eng::GameObject* group = s.Group("Interactions0", 10);
             s.Square("Red", kRed, "Interactions0", -100, group->transform());
             s.Square("Blue", kBlue, "Interactions0", 5);
         },
         true},
        {"a group's members sort among themselves",
         [](SdlRendererTest& t) {
             auto& s = static_cast<SortingTable&>(t);
             eng::GameObject* group = s.Group("Interactions0", 0);
             s.Square("Red", kRed, "Floor0", 1, group->transform());
             s.Square("Blue", kBlue, "Floor0", 0, group->transform());
         },
         true},
        {"a nested group keeps its place inside the outer one",
         [](SdlRendererTest& t) {
             auto& s = static_cast<SortingTable&>(t);
             eng::GameObject* outer = s.Group("Interactions0", 0);
             eng::GameObject* inner = s.Group("Interactions0", 5, outer->transform());
             s.Square("Red", kRed, "Default", -100, inner->transform());
             s.Square("Blue", kBlue, "Interactions0", 3, outer->transform());
         },
         true},
        {"a disabled group does not group",
         [](SdlRendererTest& t) {
             auto& s = static_cast<SortingTable&>(t);
             eng::GameObject* group = s.Group("Interactions1", 10);
             group->GetComponent<eng::SortingGroup>()->SetEnabled(false);
             s.Square("Red", kRed, "Interactions0", -100, group->transform());
             s.Square("Blue", kBlue, "Interactions0", 5);
         },
         false},
        {"a wall layer lies on its floor's layer, under that floor's objects",
         [](SdlRendererTest& t) {
             auto& s = static_cast<SortingTable&>(t);
             s.Square("Red", kRed, "Interactions0", -100);
             eng::GameObject* grid = s.Object("Grid");
             grid->AddComponent<eng::Grid>();
             auto* wall = s.Object("Wall0", glm::vec3(0.0f), grid->transform())->AddComponent<eng::Tilemap>();
             wall->sortingLayerName = "Wall0";
             wall->SetTile({0, 0, 0}, {1});
         },
         true},
        {"a higher floor's wall covers the floor below's objects",
         [](SdlRendererTest& t) {
             auto& s = static_cast<SortingTable&>(t);
             s.Square("Red", kRed, "Interactions0", 100);
             eng::GameObject* grid = s.Object("Grid");
             grid->AddComponent<eng::Grid>();
             auto* wall = s.Object("Wall1", glm::vec3(0.0f), grid->transform())->AddComponent<eng::Tilemap>();
             wall->sortingLayerName = "Wall1";
             wall->SetTile({0, 0, 0}, {1});
         },
         false},
    };
    for (const SortCase& c : cases) {
        SCOPED_TRACE(c.name);
        StartEngine({64, 64});
        UnitCamera();
        c.build(*this);
        engine->Frame(1.0f / 60.0f);
        const eng::Picture picture = Render({64, 64});
        const uint8_t* pixel = Probe(picture);
        if (c.redOnTop)
            EXPECT_TRUE(SameColor(pixel, 255, 0, 0)) << int(pixel[0]) << "," << int(pixel[1]) << "," << int(pixel[2]);
        else
            EXPECT_FALSE(SameColor(pixel, 255, 0, 0)) << "red is on top";
        engine.reset();
    }
}

TEST_F(SdlRendererTest, OnlyActiveEnabledRenderersDraw_AndTheLightMultipliesTheWorld) {
    StartEngine({64, 64});
    eng::Camera* camera = UnitCamera();
    camera->backgroundColor = eng::Color(1.0f, 1.0f, 1.0f);
    // Two ways of not drawing are covered: a disabled component and an inactive object. Either
    // square would hide the white background at the probed pixel if it were drawn.
    Square("Off", kRed, "Default", 0)->SetEnabled(false);
    Square("Hidden", kBlue, "Default", 0)->gameObject()->SetActive(false);
    engine->Frame(1.0f / 60.0f);
    EXPECT_TRUE(SameColor(Probe(Render({64, 64})), 255, 255, 255));

    // No frame runs after the light is added or changed, so Render has to read its current values.
    // The background is lit too, as no square is visible here.
    auto* light = Object("Light")->AddComponent<eng::Light2D>();
    // Light colour times intensity scales each channel of the white background: 0.5 of 255 is
    // 127.5, which is expected as 128, while the channels at 1.0 stay 255.
    light->color = eng::Color(0.5f, 1.0f, 1.0f);
    light->intensity = 1.0f;
    EXPECT_TRUE(SameColor(Probe(Render({64, 64})), 128, 255, 255));
    light->color = eng::Color(1.0f, 1.0f, 1.0f);
    // A white light at half intensity must dim the three channels alike, so intensity is
    // multiplied in as well as colour.
    light->intensity = 0.5f;
    EXPECT_TRUE(SameColor(Probe(Render({64, 64})), 128, 128, 128));
}

// Where a picture lands: a pixel target is enlarged by its whole factor and centred in the
// viewport, the rest black; without one the world is drawn at screen resolution.
TEST_F(SdlRendererTest, PixelTargetIsEnlargedAndCentred_WithoutOneTheWorldIsAtScreenResolution) {
    StartEngine({130, 70});
    auto* camera = Object("Camera", {0.0f, 0.0f, -10.0f})->AddComponent<eng::Camera>();
    camera->orthographicSize = 10.0f;
    camera->backgroundColor = eng::Color(1.0f, 1.0f, 1.0f);
    camera->pixelTargetSize = {40, 20};
    camera->pixelTargetScale = 3;
    camera->rect = {5.0f / 130.0f, 5.0f / 70.0f, 120.0f / 130.0f, 60.0f / 70.0f};
    engine->Frame(1.0f / 60.0f);
    eng::Picture picture = Render({130, 70});
    int white = 0;
    for (int y = 0; y < 70; ++y)
        for (int x = 0; x < 130; ++x) {
            const bool inside = x >= 5 && x < 125 && y >= 5 && y < 65;
            if (inside)
                white += SameColor(picture.At(x, y), 255, 255, 255);
            else
                EXPECT_TRUE(IsBlack(picture.At(x, y))) << x << "," << y;
        }
    EXPECT_EQ(white, 120 * 60);

    // 70 pixels show 2 units: a unit square is 35 pixels wide.
    camera->pixelTargetScale = 0;
    camera->orthographicSize = 1.0f;
    camera->rect = {};
    Square("Red", kRed, "Default", 0)->transform()->SetLocalPosition({0.0f, 0.0f, 0.0f});
    picture = Render({130, 70});
    int red = 0;
    for (int x = 0; x < 130; ++x) red += SameColor(picture.At(x, 22), 255, 0, 0);
    EXPECT_NEAR(red, 35 - 2, 1) << "the square less its outline, above its label";
}

// One screen with its world and the opaque or see-through bars laid over it. With scale 0 there is
// no pixel target and the world has the size of the screen.
struct BarCase {
    const char* name;
    glm::ivec2 screen;
    glm::ivec2 target;
    int scale;
    struct Bar {
        // Rows count from the top and bottom is exclusive, so {28, 36} and {36, 44} touch without
        // sharing a row.
        int top, bottom; // SDL rows
        float alpha;
        bool sprite = false;
        bool narrow = false; // half the screen wide
    };
    std::vector<Bar> bars;
};

// The enlarged world is not copied where an opaque full-width bar will cover it. Each scene is
// drawn as it is, without its bars, and with every bar a pixel short of the right edge, which
// covers nothing whole: outside the bars the first must match the second, and everywhere but
// the last column the third.
TEST_F(SdlRendererTest, RowsUnderOpaqueBarsAreLeftOut_WithoutChangingAPixel) {
    // The 40x20 world enlarged by 3 is centred in 130x70 and starts at row 5, in steps of 3. The
    // band from 30 to 40 thus begins one pixel into the world row at 29 and ends two pixels into
    // the one at 38, where a copy rounded to whole world rows could lose visible pixels.
    const std::vector<BarCase> cases = {
        {"a top bar ending inside a world row", {130, 70}, {40, 20}, 3, {{0, 17, 1.0f}}},
        {"a bottom bar and a band in the middle", {130, 70}, {40, 20}, 3, {{50, 70, 1.0f}, {30, 40, 1.0f}}},
        {"overlapping and touching bands", {130, 70}, {40, 20}, 3, {{20, 31, 1.0f}, {28, 36, 1.0f}, {36, 44, 1.0f}}},
        {"a translucent bar covers nothing", {130, 70}, {40, 20}, 3, {{10, 40, 0.5f}}},
        {"a picture may have holes", {130, 70}, {40, 20}, 3, {{10, 40, 1.0f, true}}},
        {"a bar across half the screen", {130, 70}, {40, 20}, 3, {{10, 40, 1.0f, false, true}}},
        {"a bar over the whole world", {130, 70}, {40, 20}, 3, {{0, 70, 1.0f}}},
        {"without a pixel target", {90, 60}, {0, 0}, 0, {{0, 13, 1.0f}, {41, 60, 1.0f}}},
        {"an enlargement too large to copy in parts", {240, 2400}, {4, 40}, 60, {{0, 1000, 1.0f}}},
    };
    // AsBuilt is the scene under test, None shows the bare world, and Short leaves the last column
    // open so that no bar spans the full width.
    enum class Bars { AsBuilt, None, Short };
    // Builds the whole scene again for each variant, in a new engine, so the three pictures differ
    // only in their bars.
    const auto draw = [&](const BarCase& c, Bars bars) {
        engine.reset();
        StartEngine(c.screen);
        auto* camera = Object("Camera", {0.0f, 0.0f, -10.0f})->AddComponent<eng::Camera>();
        const glm::ivec2 world = c.scale > 0 ? c.target : c.screen;
        // Half the height in units at 32 pixels a unit: a world 20 pixels high gets 20 / 64 =
        // 0.3125, which shows 0.625 units or exactly 20 pixels, one for each row of the sprite.
        camera->orthographicSize = static_cast<float>(world.y) / 64.0f; // 32 pixels a unit
        camera->backgroundColor = eng::Color(0.0f, 0.5f, 0.0f);
        camera->pixelTargetSize = c.target;
        camera->pixelTargetScale = c.scale;
        // Every row of the world a colour of its own, so a row out of place shows.
        const std::string rows = "rows" + std::to_string(world.x) + "x" + std::to_string(world.y);
        Sprite(rows, world, [](int x, int y, uint8_t* p) {
            // The red value wraps at 256, but 37 is odd, so it repeats only after 256 rows, more
            // than the tallest world here has. Green also changes along the row, which reveals a
            // sideways shift.
            p[0] = static_cast<uint8_t>(y * 37), p[1] = static_cast<uint8_t>(y / 7 * 50 + x), p[2] = 200, p[3] = 255;
        });
        // Clear rows only, so a bar a pixel shorter stretches it no differently.
        Sprite("holes", {8, 8},
               [](int, int y, uint8_t* p) { p[0] = 255, p[1] = 255, p[2] = 0, p[3] = y % 3 == 0 ? 0 : 255; });
        Object("World")->AddComponent<eng::SpriteRenderer>()->sprite = eng::Resources::Load<eng::Sprite>(rows);
        auto* canvas = Object("Hud")->AddComponent<eng::Canvas>();
        // Matching the reference resolution to the screen makes one canvas unit one pixel, so bar
        // sizes can be given in pixels.
        canvas->referenceResolution = glm::vec2(c.screen);
        for (const BarCase::Bar& bar : c.bars) {
            if (bars == Bars::None) break;
            // A narrow bar keeps its half width in the Short variant, since it already leaves part
            // of the screen open.
            const int width = bar.narrow ? c.screen.x / 2 : c.screen.x - (bars == Bars::Short ? 1 : 0);
            auto* rect = Object("Bar", glm::vec3(0.0f), canvas->transform())->AddComponent<eng::RectTransform>();
            rect->anchorMin = rect->anchorMax = rect->pivot = {0.0f, 0.0f};
            // The canvas measures upwards from the bottom left, while bars are given in rows from
            // the top. The bar from 0 to 17 on a 70 pixel screen gets y = 53 and height 17.
            rect->anchoredPosition = {0.0f, static_cast<float>(c.screen.y - bar.bottom)};
            rect->sizeDelta = {static_cast<float>(width), static_cast<float>(bar.bottom - bar.top)};
            auto* image = rect->gameObject()->AddComponent<eng::Image>();
            image->color = eng::Color(0.2f, 0.3f, 0.9f, bar.alpha);
            if (bar.sprite) image->sprite = eng::Resources::Load<eng::Sprite>("holes");
        }
        engine->Frame(1.0f / 60.0f);
        return Render(c.screen);
    };
    // The last argument is the tolerance; zero demands identical colours, because a slightly
    // resampled row must count as different.
    const auto same = [](const uint8_t* a, const uint8_t* b) { return SameColor(a, b[0], b[1], b[2], 0); };
    for (const BarCase& c : cases) {
        SCOPED_TRACE(c.name);
        const eng::Picture covered = draw(c, Bars::AsBuilt);
        const eng::Picture bare = draw(c, Bars::None);
        const eng::Picture reference = draw(c, Bars::Short);
        // Mismatches are counted rather than reported one by one, so a failure gives a single
        // number instead of thousands of messages.
        int unlikeBare = 0, unlikeReference = 0;
        for (int y = 0; y < c.screen.y; ++y)
            for (int x = 0; x < c.screen.x; ++x) {
                // Translucent and sprite bars count here as well: they change the pixels beneath
                // them, so those cannot be compared with the bare world.
                const bool underBar = std::any_of(c.bars.begin(), c.bars.end(), [&](const BarCase::Bar& bar) {
                    return y >= bar.top && y < bar.bottom && (!bar.narrow || x < c.screen.x / 2);
                });
                if (!underBar) unlikeBare += !same(covered.At(x, y), bare.At(x, y));
                // The last column is left out because the short bars do not reach it, so the
                // reference shows the bare world there.
                if (x + 1 < c.screen.x) unlikeReference += !same(covered.At(x, y), reference.At(x, y));
            }
        EXPECT_EQ(unlikeBare, 0);
        EXPECT_EQ(unlikeReference, 0);
        // Guards against a test that passes because no bar was drawn. A quarter of the width also
        // lies inside a narrow bar, which covers half.
        const int middle = (c.bars[0].top + c.bars[0].bottom) / 2;
        EXPECT_FALSE(same(covered.At(c.screen.x / 4, middle), bare.At(c.screen.x / 4, middle))) << "the bar shows";
    }
}

TEST_F(SdlRendererTest, TextTextures_AreKeptWhileDrawnAndLetGoWhenNot) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    ASSERT_NE(renderer, nullptr);
    {
        // The inner block ends the TextRenderer before its SDL renderer is destroyed, because the
        // cached textures belong to that renderer.
        eng::TextRenderer text(renderer);
        ASSERT_TRUE(text.hasFont());
        text.BeginFrame();
        const eng::TextRenderer::Texture kept = text.Get("Level - 1", 32);
        const eng::TextRenderer::Texture dropped = text.Get("Once", 32);
        ASSERT_NE(kept.texture, nullptr);
        EXPECT_EQ(kept.height, 32);
        EXPECT_NE(text.Get("Level - 1", 48).texture, kept.texture) << "another size is another texture";
        text.EndFrame();
        // Text and size together make the key: "Level - 1" at 32 and at 48 plus "Once" at 32 are
        // three entries.
        EXPECT_EQ(text.cachedCount(), 3);
        // Runs kKeepFrames + 1 frames that ask for one entry alone, enough for the two unused ones
        // to be let go while the used one keeps its texture.
        for (int frame = 0; frame <= eng::TextRenderer::kKeepFrames; ++frame) {
            text.BeginFrame();
            EXPECT_EQ(text.Get("Level - 1", 32).texture, kept.texture);
            text.EndFrame();
        }
        EXPECT_EQ(text.cachedCount(), 1);
        // Compares the stored pointer value without using the texture, which the cache has given
        // up by now.
        EXPECT_NE(dropped.texture, nullptr);
        EXPECT_EQ(text.Get("", 32).texture, nullptr);
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
}

// The fonts are read whole; one that is missing or not a font is named, and text is left out.
TEST_F(SdlRendererTest, AFontThatDoesNotOpen_IsNamed_AndTextIsLeftOut) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    ASSERT_NE(renderer, nullptr);
    // Starts each case from a good copy of the font and then damages that copy, so the outcome
    // depends on breakIt alone and the source in TD_ASSET_DIR is left untouched.
    const auto broken = [&](const char* why, const std::function<void(const fs::path&)>& breakIt) {
        SCOPED_TRACE(why);
        const fs::path font = assets / eng::TextRenderer::kLargeFontFile;
        fs::copy_file(fs::path(TD_ASSET_DIR) / eng::TextRenderer::kLargeFontFile, font,
                      fs::copy_options::overwrite_existing);
        breakIt(font);
        // Has to exist before the TextRenderer, so that an error logged while the font is being
        // opened is caught.
        eng::LogCapture capture;
        eng::TextRenderer text(renderer);
        EXPECT_FALSE(text.hasFont());
        text.BeginFrame();
        EXPECT_EQ(text.Get("Start", 32).texture, nullptr);
        text.EndFrame();
        int named = 0;
        for (const auto& line : capture.Lines())
            if (line.level == eng::LogLevel::Error && line.text.find("spleen-16x32.otf") != std::string::npos) ++named;
        // Exactly one message is expected, although the font is both opened and asked for text:
        // the failure must not be logged again with each request.
        EXPECT_EQ(named, 1);
    };
    broken("missing", [](const fs::path& font) { fs::remove(font); });
    broken("not a font", [](const fs::path& font) { std::ofstream(font, std::ios::trunc) << "not a font"; });
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
}

// Only the inked part of a text is copied; the picture is the same as copying all of it.
TEST_F(SdlRendererTest, TextIsCopiedByItsInk_PixelForPixel) {
    constexpr glm::ivec2 kSize{160, 60};
    SDL_Surface* surfaces[2] = {SDL_CreateRGBSurfaceWithFormat(0, kSize.x, kSize.y, 32, SDL_PIXELFORMAT_ARGB8888),
                                SDL_CreateRGBSurfaceWithFormat(0, kSize.x, kSize.y, 32, SDL_PIXELFORMAT_ARGB8888)};
    SDL_Renderer* renderers[2] = {SDL_CreateSoftwareRenderer(surfaces[0]), SDL_CreateSoftwareRenderer(surfaces[1])};
    ASSERT_NE(renderers[0], nullptr);
    ASSERT_NE(renderers[1], nullptr);
    {
        eng::TextRenderer drawn(renderers[0]);
        eng::TextRenderer whole(renderers[1]);
        ASSERT_TRUE(drawn.hasFont());
        struct Case {
            const char* text;
            int size;
            eng::Color color;
        };
        const Case cases[] = {{"Level - 12", 20, eng::Color(1.0f, 1.0f, 1.0f)},
                              {"gjpqy|", 44, eng::Color(0.3f, 0.9f, 0.2f, 0.7f)},
                              {"i", 33, eng::Color(1.0f, 0.5f, 0.0f)},
                              {"  ", 30, eng::Color(1.0f, 1.0f, 1.0f)}};
        for (const Case& c : cases) {
            SCOPED_TRACE(c.text);
            for (SDL_Renderer* renderer : renderers) {
                SDL_SetRenderDrawColor(renderer, 90, 140, 200, 255);
                SDL_RenderClear(renderer);
            }
            const SDL_Rect box{7, 3, 140, 54};
            drawn.Draw(c.text, c.size, box, eng::TextAlignment::Center, c.color);
            // As Draw places it, copied whole.
            const eng::TextRenderer::Texture glyphs = whole.Get(c.text, c.size, box.w, eng::TextAlignment::Center);
            ASSERT_NE(glyphs.texture, nullptr);
            EXPECT_LE(glyphs.inkX + glyphs.inkWidth, glyphs.width);
            EXPECT_LE(glyphs.inkY + glyphs.inkHeight, glyphs.height);
            const SDL_Rect at{box.x + (box.w - glyphs.width) / 2, box.y + (box.h - glyphs.height) / 2, glyphs.width,
                              glyphs.height};
            const int offset = std::max(1, c.size / 16);
            const SDL_Rect shadow{at.x + offset, at.y + offset, at.w, at.h};
            SDL_SetTextureAlphaMod(glyphs.shadow, eng::draw::Channel(c.color.a));
            SDL_RenderCopy(renderers[1], glyphs.shadow, nullptr, &shadow);
            SDL_SetTextureColorMod(glyphs.texture, eng::draw::Channel(c.color.r), eng::draw::Channel(c.color.g),
                                   eng::draw::Channel(c.color.b));
            SDL_SetTextureAlphaMod(glyphs.texture, eng::draw::Channel(c.color.a));
            SDL_RenderCopy(renderers[1], glyphs.texture, nullptr, &at);
            for (SDL_Renderer* renderer : renderers) SDL_RenderFlush(renderer);
            int differing = 0;
            for (int y = 0; y < kSize.y; ++y)
                differing += std::memcmp(static_cast<uint8_t*>(surfaces[0]->pixels) +
                                             static_cast<std::ptrdiff_t>(y) * surfaces[0]->pitch,
                                         static_cast<uint8_t*>(surfaces[1]->pixels) +
                                             static_cast<std::ptrdiff_t>(y) * surfaces[1]->pitch,
                                         static_cast<size_t>(kSize.x) * 4) != 0;
            EXPECT_EQ(differing, 0) << "rows differ";
        }
    }
    for (int i = 0; i < 2; ++i) {
        SDL_DestroyRenderer(renderers[i]);
        SDL_FreeSurface(surfaces[i]);
    }
}

TEST_F(SdlRendererTest, AdsPanel_FitsEveryScreen_AndOffersSkipOnlyWhenAllowed) {
    for (glm::ivec2 screen :
         {glm::ivec2(540, 960), glm::ivec2(2340, 1080), glm::ivec2(1080, 2340), glm::ivec2(320, 200)}) {
        SCOPED_TRACE(::testing::Message() << screen.x << "x" << screen.y);
        const eng::AdsPanelLayout layout = eng::AdsPanel::Layout(screen);
        const eng::Rect full{{0.0f, 0.0f}, glm::vec2(screen)};
        for (const eng::Rect& part : {layout.panel, layout.title, layout.countdown, layout.caption, layout.skip})
            EXPECT_TRUE(full.Contains(part.min) && full.Contains(part.max));
        EXPECT_TRUE(layout.panel.Contains(layout.skip.min) && layout.panel.Contains(layout.skip.max));
        EXPECT_GT(layout.title.min.y, layout.countdown.max.y - 1.0f);
        EXPECT_GT(layout.countdown.min.y, layout.caption.max.y - 1.0f);
    }

    StartEngine({540, 960});
    auto ads = std::make_shared<eng::LocalAdsService>(
        std::map<std::string, eng::AdPlacement>{{"video", {5.0f, 2.0f}}, {"rewardedVideo", {15.0f, -1.0f}}});
    eng::Services::SetAds(ads);
    ads->Initialize("test", true);
    const eng::Rect skip = eng::AdsPanel::Layout({540, 960}).skip;
    const glm::ivec2 button{static_cast<int>(skip.center().x), 960 - static_cast<int>(skip.center().y)};
    const auto skipShown = [&] {
        const eng::Picture picture = Render({540, 960});
        return SameColor(picture.At(button.x - 40, button.y - 20), 242, 194, 79, 4);
    };
    EXPECT_EQ(eng::AdsPanel::Showing(), nullptr);
    EXPECT_FALSE(skipShown());
    ads->Show("rewardedVideo");
    EXPECT_EQ(eng::AdsPanel::Showing(), ads.get());
    ads->Update(10.0f);
    EXPECT_FALSE(skipShown()) << "a rewarded video is never skipped";
    ads->End(eng::ShowResult::Finished);
    ads->Show("video");
    EXPECT_FALSE(skipShown()) << "not before two seconds";
    ads->Update(2.0f);
    EXPECT_TRUE(skipShown());
}

} // namespace

namespace {

// Keyboard and gamepad players see where Enter will press: a frame around the focused control.
TEST_F(SdlRendererTest, TheFocusedControlIsFramed) {
    StartEngine({200, 200});
    auto* canvas = Object("Page")->AddComponent<eng::Canvas>();
    canvas->referenceResolution = {200, 200};
    eng::GameObject* button = Object("Button", glm::vec3(0.0f), canvas->transform());
    auto* rect = button->AddComponent<eng::RectTransform>();
    rect->sizeDelta = {80, 40};
    button->AddComponent<eng::Image>()->color = eng::Color(0.0f, 0.0f, 1.0f);
    button->AddComponent<eng::Button>();
    engine->Frame(1.0f / 60.0f);
    // Just outside the button's top edge: (100, 79) in SDL rows is 1 px above the 40 px tall rect.
    EXPECT_FALSE(SameColor(Render({200, 200}).At(100, 79), 255, 217, 51));
    eng::Navigation::SetFocus(button);
    EXPECT_TRUE(SameColor(Render({200, 200}).At(100, 79), 255, 217, 51));
    EXPECT_TRUE(SameColor(Render({200, 200}).At(100, 100), 0, 0, 255)) << "the control itself is not covered";
}

} // namespace

namespace {

// A screen that opens with pictures from several files decodes them side by side; each draws as
// it would alone, and a file that does not decode is named once while the others draw.
TEST_F(SdlRendererTest, PicturesOfSeveralFilesDecodeTogether_ABrokenOneIsNamedOnce) {
    // Four slots of 24 pixels, each with a 16 pixel image at its left, are sampled in their
    // middles at x = 8, 32, 56 and 80.
    StartEngine({96, 32});
    Sprite("red", {8, 8}, [](int, int, uint8_t* p) { p[0] = 255, p[1] = 0, p[2] = 0, p[3] = 255; });
    Sprite("green", {8, 8}, [](int, int, uint8_t* p) { p[0] = 0, p[1] = 255, p[2] = 0, p[3] = 255; });
    // The PNG signature is genuine and the rest is not, so the file passes for a PNG by its first
    // bytes and fails in decoding.
    std::ofstream(assets / "sprites" / "broken.png", std::ios::binary) << "\x89PNG\r\n\x1a\n not a picture";
    auto* canvas = Object("Page")->AddComponent<eng::Canvas>();
    canvas->referenceResolution = {96, 32};
    // Red is listed twice, so one file serves two images, and the broken file stands between good
    // ones to show that its failure does not stop those after it.
    const char* names[] = {"red", "broken", "green", "red"};
    for (int i = 0; i < 4; ++i) {
        auto* rect = Object(names[i], glm::vec3(0.0f), canvas->transform())->AddComponent<eng::RectTransform>();
        rect->anchorMin = rect->anchorMax = rect->pivot = {0.0f, 0.0f};
        rect->anchoredPosition = {static_cast<float>(i * 24), 8.0f};
        rect->sizeDelta = {16.0f, 16.0f};
        auto* image = rect->gameObject()->AddComponent<eng::Image>();
        image->sprite = eng::Resources::Load<eng::Sprite>(names[i]);
    }
    engine->Frame(1.0f / 60.0f);
    // Capturing starts after the frame and before the drawing, so the single error counted below
    // is one logged by Render.
    eng::LogCapture capture;
    const eng::Picture picture = Render({96, 32});
    // Where the picture does not decode, the image's plain white fill stands in.
    EXPECT_TRUE(SameColor(picture.At(8, 16), 255, 0, 0));
    EXPECT_TRUE(SameColor(picture.At(32, 16), 255, 255, 255));
    EXPECT_TRUE(SameColor(picture.At(56, 16), 0, 255, 0));
    EXPECT_TRUE(SameColor(picture.At(80, 16), 255, 0, 0));
    int named = 0;
    for (const auto& line : capture.Lines())
        if (line.level == eng::LogLevel::Error && line.text.find("broken.png") != std::string::npos) ++named;
    EXPECT_EQ(named, 1);
}

} // namespace
