#include "engine/ui/PortraitRect.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/EngineFixture.h"

namespace {

class PortraitRectTest : public testsupport::EngineTest {};

// A bar laid along the right edge in landscape moves to the bottom when the screen turns
// upright, and back again, each time the screen changes.
TEST_F(PortraitRectTest, TurningTheScreen_SwitchesBetweenTheTwoLayouts) {
    auto* canvas = eng::GameObject::Create("Canvas")->AddComponent<eng::Canvas>();
    canvas->referenceResolution = {1080.0f, 1920.0f};
    eng::GameObject* bar = eng::GameObject::Create("Bar", canvas->transform());
    auto* rect = bar->AddComponent<eng::RectTransform>();
    rect->anchorMin = {1.0f, 0.0f};
    rect->anchorMax = rect->pivot = {1.0f, 1.0f};
    rect->sizeDelta = {200.0f, 0.0f};
    auto* portrait = bar->AddComponent<eng::PortraitRect>();
    portrait->anchorMin = {0.0f, 0.0f};
    portrait->anchorMax = {1.0f, 0.0f};
    portrait->pivot = {0.5f, 0.0f};
    portrait->sizeDelta = {0.0f, 200.0f};

    const struct {
        glm::ivec2 screen;
        eng::Rect expected;
    } turns[] = {
        {{1080, 1920}, {{0, 0}, {1080, 200}}},
        {{1920, 1080}, {{1720, 0}, {1920, 1080}}},
        {{720, 1280}, {{0, 0}, {720, 133.33f}}},
        {{1280, 720}, {{1146.67f, 0}, {1280, 720}}},
    };
    for (const auto& t : turns) {
        SCOPED_TRACE(::testing::Message() << t.screen.x << "x" << t.screen.y);
        headless->SetScreenSize(t.screen);
        Frames(1);
        const eng::Rect shown = rect->ScreenRect();
        EXPECT_NEAR(shown.min.x, t.expected.min.x, 0.1f);
        EXPECT_NEAR(shown.min.y, t.expected.min.y, 0.1f);
        EXPECT_NEAR(shown.max.x, t.expected.max.x, 0.1f);
        EXPECT_NEAR(shown.max.y, t.expected.max.y, 0.1f);
    }
}

} // namespace
