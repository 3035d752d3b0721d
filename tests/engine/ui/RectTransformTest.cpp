#include "engine/ui/RectTransform.h"

#include <cmath>
#include <string>

#include "engine/ui/Canvas.h"
#include "tests/support/EngineFixture.h"

namespace {

using eng::GameObject;
using eng::Rect;
using eng::RectTransform;

class RectTransformTest : public testsupport::EngineTest {};

// The trace names the rect, because a failure is reported at a line in here and not at the call.
// The tolerance absorbs float rounding.
void ExpectRect(const Rect& actual, glm::vec2 min, glm::vec2 max, const std::string& what) {
    SCOPED_TRACE(what);
    EXPECT_NEAR(actual.min.x, min.x, 0.01f);
    EXPECT_NEAR(actual.min.y, min.y, 0.01f);
    EXPECT_NEAR(actual.max.x, max.x, 0.01f);
    EXPECT_NEAR(actual.max.y, max.y, 0.01f);
}

TEST_F(RectTransformTest, Layout_FollowsTheScreenAtEverySizeAndAspect) {
    auto* canvas = GameObject::Create("Canvas")->AddComponent<eng::Canvas>();

    // Inset 20 units on every side.
    auto* frame = GameObject::Create("Frame", canvas->transform())->AddComponent<RectTransform>();
    frame->anchorMin = glm::vec2(0.0f);
    frame->anchorMax = glm::vec2(1.0f);
    frame->sizeDelta = glm::vec2(-40.0f);

    // 200x100, its top-right corner 10 units in from the screen's.
    auto* corner = GameObject::Create("Corner", canvas->transform())->AddComponent<RectTransform>();
    corner->anchorMin = corner->anchorMax = corner->pivot = glm::vec2(1.0f);
    corner->sizeDelta = {200.0f, 100.0f};
    corner->SetAnchoredPosition({-10.0f, -10.0f});

    // Inside the corner rect, 5 units from its bottom-left.
    auto* badge = GameObject::Create("Badge", corner->transform())->AddComponent<RectTransform>();
    badge->anchorMin = badge->anchorMax = badge->pivot = glm::vec2(0.0f);
    badge->sizeDelta = {50.0f, 50.0f};
    badge->anchoredPosition = {5.0f, 5.0f};

    // Hangs right and down from the centre: the pivot is its top-left corner.
    auto* tag = GameObject::Create("Tag", canvas->transform())->AddComponent<RectTransform>();
    tag->pivot = {0.0f, 1.0f};
    tag->sizeDelta = {100.0f, 50.0f};

    // A nested canvas lays out inside its parent rect and keeps the root's units, whatever its
    // own reference says.
    GameObject* layer = GameObject::Create("Layer", corner->transform());
    layer->AddComponent<eng::Canvas>()->referenceResolution = {100.0f, 100.0f};
    auto* layerRect = layer->AddComponent<RectTransform>();
    layerRect->anchorMin = glm::vec2(0.0f);
    layerRect->anchorMax = glm::vec2(1.0f);
    layerRect->sizeDelta = glm::vec2(0.0f);
    auto* fill = GameObject::Create("Fill", layer->transform())->AddComponent<RectTransform>();
    fill->anchorMin = glm::vec2(0.0f);
    fill->anchorMax = glm::vec2(1.0f);
    fill->sizeDelta = {-20.0f, 0.0f};

    struct Case {
        glm::ivec2 screen;
        float match;
        float scale;     // screen pixels per unit
        glm::vec2 units; // the screen in reference units
    };
    const float wide = std::sqrt(2340.0f / 1920.0f); // geometric mean of the two axis scales
    const Case cases[] = {
        {{1080, 1920}, 0.5f, 1.0f, {1080.0f, 1920.0f}},
        {{1920, 1080}, 0.5f, 1.0f, {1920.0f, 1080.0f}},
        {{2340, 1080}, 0.5f, wide, {2340.0f / wide, 1080.0f / wide}},
        {{2160, 3840}, 0.0f, 2.0f, {1080.0f, 1920.0f}},
        {{2160, 1920}, 0.0f, 2.0f, {1080.0f, 960.0f}},
        {{2160, 1920}, 1.0f, 1.0f, {2160.0f, 1920.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.screen.x << "x" << c.screen.y << " match " << c.match);
        headless->SetScreenSize(c.screen);
        canvas->matchWidthOrHeight = c.match;
        Frames(1);
        EXPECT_NEAR(canvas->ScaleFactor(), c.scale, 1e-4f);
        EXPECT_NEAR(canvas->Size().x, c.units.x, 0.01f);
        EXPECT_NEAR(canvas->Size().y, c.units.y, 0.01f);

        const glm::vec2 w = c.units;
        const glm::vec2 center = w * 0.5f;
        const glm::vec2 cornerMin = w - glm::vec2(210.0f, 110.0f);
        ExpectRect(frame->CanvasRect(), {20.0f, 20.0f}, w - 20.0f, "frame");
        ExpectRect(corner->CanvasRect(), cornerMin, w - 10.0f, "corner");
        ExpectRect(badge->CanvasRect(), cornerMin + 5.0f, cornerMin + 55.0f, "badge");
        ExpectRect(tag->CanvasRect(), center - glm::vec2(0.0f, 50.0f), center + glm::vec2(100.0f, 0.0f), "tag");
        ExpectRect(fill->CanvasRect(), cornerMin + glm::vec2(10.0f, 0.0f), w - glm::vec2(20.0f, 10.0f), "fill");

        ExpectRect(frame->ScreenRect(), glm::vec2(20.0f * c.scale), glm::vec2(c.screen) - 20.0f * c.scale,
                   "frame on screen");
        ExpectRect(fill->ScreenRect(), (cornerMin + glm::vec2(10.0f, 0.0f)) * c.scale,
                   (w - glm::vec2(20.0f, 10.0f)) * c.scale, "fill on screen");
    }
    EXPECT_EQ(fill->canvas(), layer->GetComponent<eng::Canvas>());
    EXPECT_EQ(badge->canvas(), canvas);
}

TEST_F(RectTransformTest, Layout_DegenerateScreenOrReferenceKeepsRectsFinite) {
    auto* canvas = GameObject::Create("Canvas")->AddComponent<eng::Canvas>();
    auto* rect = GameObject::Create("Box", canvas->transform())->AddComponent<RectTransform>();

    headless->SetScreenSize({0, 0});
    Frames(1);
    // A scale of 0 would turn the canvas size into 0 / 0.
    EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 1.0f);
    EXPECT_TRUE(std::isfinite(rect->ScreenRect().min.x));

    // A normal screen again, so that the zero reference width, which would make the width's scale
    // 1080 / 0, is the only odd input.
    headless->SetScreenSize({1080, 1920});
    canvas->referenceResolution = {0.0f, 1920.0f};
    Frames(1);
    EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 1.0f);
    EXPECT_TRUE(std::isfinite(rect->ScreenRect().max.y));
}

} // namespace
