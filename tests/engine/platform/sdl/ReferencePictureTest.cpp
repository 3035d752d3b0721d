#include <cmath>
#include <memory>

#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "engine/data/Resources.h"
#include "engine/data/Sprite.h"
#include "engine/render/BoxCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Light2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SortingGroup.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "engine/services/LocalAdsService.h"
#include "engine/tilemap/Grid.h"
#include "engine/tilemap/Tilemap.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tests/engine/platform/sdl/RenderTestSupport.h"

namespace {

using namespace render_test;

class ReferencePictureTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        // A crate: planks with a dark frame and a cross brace.
        Sprite("crate", {32, 32}, [](int x, int y, uint8_t* p) {
            const bool frame = x < 3 || y < 3 || x > 28 || y > 28;
            const bool brace = std::abs(x - y) < 2 || std::abs(x - (31 - y)) < 2;
            const uint8_t shade = frame || brace ? 90 : static_cast<uint8_t>(160 + (y % 8 == 0 ? -20 : 0));
            p[0] = shade, p[1] = static_cast<uint8_t>(shade * 0.65f), p[2] = static_cast<uint8_t>(shade * 0.35f),
            p[3] = 255;
        });
        // Points right, so any mirroring shows.
        Sprite("arrow", {32, 16}, [](int x, int y, uint8_t* p) {
            const bool inside = std::abs(y - 7.5f) <= (31 - x) * 0.5f && x >= 4;
            p[0] = 250, p[1] = 250, p[2] = inside ? 250 : 0, p[3] = inside ? 255 : 0;
            if (inside && x < 10) p[0] = 40, p[1] = 160, p[2] = 240;
        });
        Sprite("tiles/stone", {32, 32}, [](int x, int y, uint8_t* p) {
            const bool crack = (x == y / 2 + 8) || (y == 20 && x > 16);
            const uint8_t shade = crack ? 70 : static_cast<uint8_t>(150 + ((x / 4 + y / 4) % 2) * 12);
            p[0] = shade, p[1] = shade, p[2] = static_cast<uint8_t>(shade + 10), p[3] = 255;
        });
    }

    eng::Camera* PixelCameraAt(glm::vec3 position, glm::ivec2 target, int scale, float pixelsPerUnit) {
        auto* camera = Object("Main Camera", position)->AddComponent<eng::Camera>();
        // Half the visible height in world units, chosen so that one unit spans pixelsPerUnit
        // image pixels: 180 / (2 * 32) = 2.8125, which makes the view 5.625 units high.
        camera->orthographicSize = static_cast<float>(target.y) / (2.0f * pixelsPerUnit);
        camera->pixelTargetSize = target;
        camera->pixelTargetScale = scale;
        camera->backgroundColor = eng::Color(0.10f, 0.08f, 0.14f);
        return camera;
    }

    // Creates an object that draws one sprite on the given layer. The position is local, so under
    // a parent it is relative to that parent. Callers set a picture or colour on the returned
    // renderer.
    eng::SpriteRenderer* Renderer(const std::string& name, glm::vec3 position, const std::string& layer, int order,
                                  eng::Transform* parent = nullptr) {
        eng::GameObject* object = Object(name, position, parent);
        // Something that is not drawing, so the placeholder is named after this object.
        object->AddComponent<eng::BoxCollider2D>();
        auto* renderer = object->AddComponent<eng::SpriteRenderer>();
        renderer->sortingLayerName = layer;
        renderer->sortingOrder = order;
        return renderer;
    }

    // The name serves twice, as the object's name and as the tilemap's sorting layer, so renaming
    // a layer here also changes where it is drawn.
    eng::Tilemap* Layer(eng::GameObject* grid, const std::string& name) {
        auto* tiles = Object(name, glm::vec3(0.0f), grid->transform())->AddComponent<eng::Tilemap>();
        tiles->sortingLayerName = name;
        return tiles;
    }

    eng::RectTransform* Ui(const std::string& name, eng::Transform* parent, glm::vec2 anchorMin, glm::vec2 anchorMax,
                           glm::vec2 position, glm::vec2 size) {
        eng::GameObject* object = Object(name, glm::vec3(0.0f), parent);
        auto* rect = object->AddComponent<eng::RectTransform>();
        rect->anchorMin = anchorMin;
        rect->anchorMax = anchorMax;
        rect->anchoredPosition = position;
        rect->sizeDelta = size;
        return rect;
    }

    // Returns the image so that a caller can add a sprite to it; the colour then tints that
    // picture, as with the crate in the interface test.
    eng::Image* FilledImage(eng::RectTransform* rect, eng::Color color) {
        auto* image = rect->gameObject()->AddComponent<eng::Image>();
        image->color = color;
        return image;
    }

    eng::Text* Label(eng::RectTransform* rect, const std::string& text, int size, eng::TextAlignment alignment,
                     eng::Color color = eng::Color()) {
        auto* label = rect->gameObject()->AddComponent<eng::Text>();
        label->text = text;
        label->fontSize = size;
        label->alignment = alignment;
        label->color = color;
        return label;
    }

    eng::Canvas* CanvasAt(const std::string& name, glm::vec2 reference, int sortingOrder = 0) {
        auto* canvas = Object(name)->AddComponent<eng::Canvas>();
        canvas->referenceResolution = reference;
        canvas->sortingOrder = sortingOrder;
        return canvas;
    }

    // Loads by the name given to Sprite(), without folder or extension: "crate" is the file
    // sprites/crate.png.
    eng::Sprite* Picture(const std::string& name) { return eng::Resources::Load<eng::Sprite>(name); }
};

// A room of each tile family on two floors, sprites on different sorting layers, a sorting
// group, mirrored pictures, a particle burst, a trail, a warm light and a small HUD, drawn into
// the game's 390x180 image enlarged twice.
TEST_F(ReferencePictureTest, Room_780x360) {
    StartEngine({780, 360});
    // Seeded before Emit() draws its random values, so that the ten sparks fly the same way in
    // each run.
    eng::Random::InitState(7);
    // The image size times the scale has to match the screen: 390 * 2 = 780 and 180 * 2 = 360.
    PixelCameraAt({0.0f, 0.0f, -10.0f}, {390, 180}, 2, 32.0f);

    eng::GameObject* grid = Object("Grid", {-5.0f, -2.5f, 0.0f});
    grid->AddComponent<eng::Grid>();
    eng::Tilemap* floor0 = Layer(grid, "Floor0");
    eng::Tilemap* lava0 = Layer(grid, "Lava0");
    eng::Tilemap* wall0 = Layer(grid, "Wall0");
    eng::Tilemap* floor1 = Layer(grid, "Floor1");
    for (int x = 0; x < 10; ++x)
        for (int y = 0; y < 5; ++y) floor0->SetTile({x, y, 0}, {1});
    for (glm::ivec3 cell : {glm::ivec3(6, 1, 0), glm::ivec3(7, 1, 0), glm::ivec3(6, 2, 0)}) lava0->SetTile(cell, {3});
    for (int x = 0; x < 10; ++x) wall0->SetTile({x, 4, 0}, {2});
    for (int y = 0; y < 4; ++y) wall0->SetTile({0, y, 0}, {2});
    for (int x = 7; x < 10; ++x)
        for (int y = 2; y < 4; ++y) floor1->SetTile({x, y, 0}, {1});
    // Replaces one of the six tiles just set. The text after "sprite:" names the stone picture
    // painted in SetUp.
    floor1->SetTile({8, 3, 0}, {4, "sprite:tiles/stone"});

    // The crate's layer (Floor1) lies above the block's (Interactions0), whatever their orders.
    eng::SpriteRenderer* block = Renderer("Block", {-2.5f, -1.0f, 0.0f}, "Interactions0", 50);
    block->color = eng::Color(0.75f, 0.45f, 0.9f);
    // Lies only 0.4 from Block in both directions. Sorting shows only where pictures overlap, so
    // moving the two apart would leave their order untested; Member and Above below are placed 0.4
    // apart for the same purpose.
    Renderer("Crate", {-2.1f, -0.6f, 0.0f}, "Floor1", -50)->sprite = Picture("crate");
    Renderer("Player", {-0.5f, 0.0f, 0.0f}, "Interactions0", 0);

    // The group sorts as one at order 10, over "Above" at 5, though its member asks for -100.
    eng::GameObject* group = Object("Group", {1.0f, -1.3f, 0.0f});
    auto* sorting = group->AddComponent<eng::SortingGroup>();
    sorting->sortingLayerName = "Interactions0";
    sorting->sortingOrder = 10;
    Renderer("Member", {0.0f, 0.0f, 0.0f}, "Interactions0", -100, group->transform())->color =
        eng::Color(0.3f, 0.8f, 0.4f);
    Renderer("Above", {1.4f, -0.9f, 0.0f}, "Interactions0", 5)->color = eng::Color(0.3f, 0.4f, 0.9f);

    Renderer("Arrow", {0.8f, 1.2f, 0.0f}, "Interactions0", 0)->sprite = Picture("arrow");
    eng::SpriteRenderer* flipped = Renderer("ArrowFlipped", {0.8f, 0.6f, 0.0f}, "Interactions0", 0);
    flipped->sprite = Picture("arrow");
    flipped->flipX = true;
    eng::SpriteRenderer* mirrored = Renderer("ArrowMirrored", {0.8f, 0.0f, 0.0f}, "Interactions0", 0);
    mirrored->sprite = Picture("arrow");
    // Mirrors through a negative scale, whereas ArrowFlipped uses flipX, so both ways of turning a
    // picture round appear in the reference. The reddish tint tells this one from the others.
    mirrored->transform()->SetLocalScale({-1.0f, -1.0f, 1.0f});
    mirrored->color = eng::Color(1.0f, 0.6f, 0.6f);

    auto* sparks = Object("Sparks", {3.5f, 1.2f, 0.0f})->AddComponent<eng::ParticleSystem>();
    // Keeps the system from starting by itself, so the only particles are those of the explicit
    // Emit() call.
    sparks->playOnAwake = false;
    sparks->startSpeed = 1.0f;
    sparks->startSize = 0.1f;
    sparks->startColor = eng::Color(1.0f, 0.9f, 0.2f);
    sparks->Emit(10);

    eng::GameObject* runner = Object("Runner", {-4.0f, 1.3f, 0.0f});
    auto* trail = runner->AddComponent<eng::TrailRenderer>();
    trail->color = eng::Color(0.4f, 1.0f, 1.0f);
    trail->width = 0.1f;
    // Longer than the third of a second the test runs, so no part of the trail has expired when
    // the picture is taken.
    trail->time = 2.0f;

    Object("Light")->AddComponent<eng::Light2D>()->color = eng::Color(1.0f, 0.92f, 0.8f);

    eng::Transform* hud = CanvasAt("Hud", {780.0f, 360.0f})->transform();
    eng::RectTransform* bar = Ui("Bar", hud, {0.0f, 1.0f}, {0.0f, 1.0f}, {130.0f, -30.0f}, {240.0f, 44.0f});
    FilledImage(bar, eng::Color(0.0f, 0.0f, 0.0f, 0.6f));
    Label(Ui("Level", bar->transform(), {0.0f, 0.0f}, {1.0f, 1.0f}, {10.0f, 0.0f}, {-20.0f, 0.0f}), "Level - 1", 32,
          eng::TextAlignment::Left);
    FilledImage(Ui("Coin", hud, {1.0f, 1.0f}, {1.0f, 1.0f}, {-36.0f, -30.0f}, {44.0f, 44.0f}), eng::Color())->sprite =
        Picture("crate");

    // Twenty frames of 1/60 second carry the runner from x = -4.0 to -2.0 in steps of 0.1. Moving
    // it before each frame gives the trail a new point to record, and the sparks age by the same
    // third of a second.
    for (int i = 0; i < 20; ++i) {
        runner->transform()->SetLocalPosition({-4.0f + 0.1f * static_cast<float>(i + 1), 1.3f, 0.0f});
        engine->Frame(1.0f / 60.0f);
    }
    EXPECT_TRUE(MatchesReference(Render({780, 360}), "room_780x360"));
}

// Canvases in sorting order (a later one at a lower order stays below), images filled, with
// sprites and half transparent, text in each alignment and wrapped, and what is hidden left out.
TEST_F(ReferencePictureTest, Interface_540x960) {
    StartEngine({540, 960});
    eng::Transform* popup = CanvasAt("Popup", {1080.0f, 1920.0f}, 5)->transform();
    eng::Transform* base = CanvasAt("Base", {1080.0f, 1920.0f}, 0)->transform();
    eng::Canvas* hiddenCanvas = CanvasAt("Hidden", {1080.0f, 1920.0f}, 9);
    hiddenCanvas->SetEnabled(false);
    eng::Transform* hidden = hiddenCanvas->transform();

    FilledImage(Ui("Background", base, {0, 0}, {1, 1}, {0, 0}, {0, 0}), eng::Color(0.13f, 0.14f, 0.22f));
    eng::RectTransform* panel = Ui("Panel", base, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 420}, {920, 640});
    FilledImage(panel, eng::Color(0.23f, 0.25f, 0.35f));
    const char* names[] = {"Left", "Center", "Right"};
    const eng::TextAlignment alignments[] = {eng::TextAlignment::Left, eng::TextAlignment::Center,
                                             eng::TextAlignment::Right};
    for (int i = 0; i < 3; ++i) {
        eng::RectTransform* row =
            Ui(names[i], panel->transform(), {0, 1}, {1, 1}, {0, -90.0f - 120.0f * i}, {-80, 100});
        FilledImage(row, eng::Color(0.17f, 0.19f, 0.3f));
        Label(Ui("Label", row->transform(), {0, 0}, {1, 1}, {0, 0}, {0, 0}), names[i], 64, alignments[i]);
    }
    Label(Ui("Wrapped", panel->transform(), {0, 0}, {1, 0}, {0, 90}, {-80, 150}),
          "A longer line of text that wraps inside its box", 48, eng::TextAlignment::Center,
          eng::Color(1.0f, 0.85f, 0.4f));

    FilledImage(Ui("Crate", base, {0.5f, 0.5f}, {0.5f, 0.5f}, {-250, -250}, {300, 300}), eng::Color(1.0f, 0.7f, 0.7f))
        ->sprite = Picture("crate");
    FilledImage(Ui("Glass", base, {0.5f, 0.5f}, {0.5f, 0.5f}, {-100, -350}, {300, 300}),
                eng::Color(0.2f, 0.9f, 1.0f, 0.5f));
    // Drawn before Base in the scene, yet on top of it by its sorting order.
    FilledImage(Ui("Notice", popup, {0.5f, 0.5f}, {0.5f, 0.5f}, {150, -300}, {360, 360}),
                eng::Color(0.95f, 0.76f, 0.3f));
    Label(Ui("NoticeText", popup, {0.5f, 0.5f}, {0.5f, 0.5f}, {150, -300}, {360, 360}), "On top", 56,
          eng::TextAlignment::Center, eng::Color(0.1f, 0.1f, 0.1f));
    FilledImage(Ui("Secret", hidden, {0, 0}, {1, 1}, {0, 0}, {0, 0}), eng::Color(1.0f, 0.0f, 1.0f));
    eng::RectTransform* off = Ui("Off", base, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    FilledImage(off, eng::Color(1.0f, 0.0f, 1.0f));
    off->gameObject()->SetActive(false);

    engine->Frame(1.0f / 60.0f);
    EXPECT_TRUE(MatchesReference(Render({540, 960}), "interface_540x960"));
}

// The local advertisement over the title: dimmed, the framed panel, the countdown, and skip once
// allowed.
TEST_F(ReferencePictureTest, AdsPanel_540x960) {
    // The test's asset folder starts with only fonts and the painted sprites, so the interface
    // pictures are copied in from the shipped assets before the engine starts.
    for (const char* file : {"ui.png", "ui.atlas.json"})
        fs::copy_file(fs::path(TD_ASSET_DIR) / "sprites" / file, assets / "sprites" / file);
    StartEngine({540, 960});
    eng::Transform* title = CanvasAt("Title", {1080.0f, 1920.0f})->transform();
    Label(Ui("Name", title, {0, 0.6f}, {1, 0.8f}, {0, 0}, {0, 0}), "Tumbledown", 128, eng::TextAlignment::Center);
    auto ads = std::make_shared<eng::LocalAdsService>(std::map<std::string, eng::AdPlacement>{{"video", {5.0f, 2.0f}}});
    eng::Services::SetAds(ads);
    ads->Initialize("test", true);
    ads->Show("video");
    // 2.5 is past the placement's 2.0 but short of its 5.0, so the picture catches the moment when
    // skipping is allowed while the countdown is still running.
    ads->Update(2.5f);
    ASSERT_TRUE(ads->CanSkip());
    engine->Frame(1.0f / 60.0f);
    EXPECT_TRUE(MatchesReference(Render({540, 960}), "ads_540x960"));
}

} // namespace
