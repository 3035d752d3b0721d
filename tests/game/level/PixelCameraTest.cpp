#include "game/level/PixelCamera.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "game/level/SnapToPixel.h"
#include "tests/support/EngineFixture.h"

namespace {

using game::PixelCamera;
using game::SnapToPixel;

class PixelCameraTest : public testsupport::EngineTest {
protected:
    PixelCameraTest() {
        eng::GameObject* go = eng::GameObject::Create("Camera");
        camera = go->AddComponent<eng::Camera>();
        pixel = go->AddComponent<PixelCamera>();
    }

    eng::Camera* camera = nullptr;
    PixelCamera* pixel = nullptr;
};

TEST_F(PixelCameraTest, Update_ScreenSizes_GiveWholeFactorImageAndCentredViewport) {
    const struct {
        glm::ivec2 screen;
        int scale;
        glm::ivec2 render;
        glm::ivec2 actual;
    } cases[] = {
        {{2340, 1080}, 6, {390, 180}, {2340, 1080}}, {{1080, 2340}, 13, {83, 180}, {1079, 2340}},
        {{1920, 1080}, 6, {320, 180}, {1920, 1080}}, {{1366, 768}, 4, {341, 180}, {1364, 720}},
        {{640, 359}, 1, {640, 180}, {640, 180}}, // just under twice the height: factor 1
    };
    for (const auto& c : cases) {
        headless->SetScreenSize(c.screen);
        Frames(1);
        const std::string label = std::to_string(c.screen.x) + "x" + std::to_string(c.screen.y);
        EXPECT_EQ(pixel->scale(), c.scale) << label;
        EXPECT_EQ(glm::ivec2(pixel->renderWidth, pixel->renderHeight), c.render) << label;
        EXPECT_EQ(glm::ivec2(pixel->actualWidth, pixel->actualHeight), c.actual) << label;
        EXPECT_FLOAT_EQ(camera->orthographicSize, 2.8125f) << label;
        const eng::ViewportRect& r = camera->rect;
        EXPECT_FLOAT_EQ(r.width, static_cast<float>(c.actual.x) / c.screen.x) << label;
        EXPECT_FLOAT_EQ(r.height, static_cast<float>(c.actual.y) / c.screen.y) << label;
        EXPECT_FLOAT_EQ(r.x, (1.0f - r.width) * 0.5f) << label;
        EXPECT_FLOAT_EQ(r.y, (1.0f - r.height) * 0.5f) << label;
    }
}

TEST_F(PixelCameraTest, Update_OddReferenceHeight_HalvesAsAWholeNumber) {
    pixel->referenceHeight = 181;
    pixel->pixelsPerUnit = 16;
    Frames(1);
    // 181 / 2 is 90 in whole numbers, so the size is 5.625 rather than the 5.65625 that 90.5 would
    // give.
    EXPECT_FLOAT_EQ(camera->orthographicSize, 90.0f / 16.0f);
}

TEST_F(PixelCameraTest, Update_ScreenLowerThanTheImage_ShowsItUnscaledInsteadOfDividingByZero) {
    headless->SetScreenSize({800, 100});
    Frames(1);
    EXPECT_EQ(pixel->scale(), 1);
    EXPECT_EQ(pixel->renderWidth, 800);
    EXPECT_EQ(pixel->actualHeight, 180);
    EXPECT_FLOAT_EQ(camera->rect.height, 1.8f);
    EXPECT_FLOAT_EQ(camera->rect.y, -0.4f) << "centred: cropped equally at top and bottom";
}

TEST_F(PixelCameraTest, Update_EmptyScreenOrBadSettings_KeepsTheLastValues) {
    headless->SetScreenSize({2340, 1080});
    Frames(1);
    headless->SetScreenSize({0, 0});
    Frames(1);
    EXPECT_EQ(pixel->renderWidth, 390);
    EXPECT_FLOAT_EQ(camera->rect.width, 1.0f);

    // A new screen size comes with the bad setting: an update that went through would make the
    // width 83, so 390 shows nothing was recomputed.
    headless->SetScreenSize({1080, 2340});
    pixel->pixelsPerUnit = 0;
    eng::LogCapture log;
    Frames(3);
    EXPECT_EQ(pixel->renderWidth, 390);
    EXPECT_EQ(log.Count("pixelsPerUnit 0 must be positive"), 1) << "logged once, not every frame";
}

TEST_F(PixelCameraTest, SnapToPixel_PutsTheCameraOnThePixelGridTowardsZero) {
    eng::GameObject* rig = eng::GameObject::Create("Rig");
    rig->AddComponent<SnapToPixel>();
    camera->transform()->SetParent(rig->transform(), false);
    // At 32 pixels a unit, 1.04 is 33.28 pixels, cut to 33 / 32 = 1.03125. Cutting towards zero
    // matters below it: -0.02 becomes 0, where rounding down would give -0.03125.
    const struct {
        glm::vec3 rig;
        glm::vec3 snapped;
    } cases[] = {
        {{1.04f, 0.0f, -10.0f}, {1.03125f, 0.0f, -10.0f}},
        {{-1.04f, 0.0f, -10.0f}, {-1.03125f, 0.0f, -10.0f}},
        {{0.5f, 2.01f, -5.0f}, {0.5f, 2.0f, -5.0f}},
        {{3.0f, -0.02f, 0.0f}, {3.0f, 0.0f, 0.0f}},
    };
    for (const auto& c : cases) {
        rig->transform()->SetPosition(c.rig);
        Frames(1);
        const glm::vec3 p = camera->transform()->position();
        EXPECT_NEAR(p.x, c.snapped.x, 1e-5f) << c.rig.x;
        EXPECT_NEAR(p.y, c.snapped.y, 1e-5f) << c.rig.y;
        EXPECT_FLOAT_EQ(p.z, c.snapped.z);
    }
}

} // namespace
