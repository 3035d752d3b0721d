/*
 * Checks which camera counts as the main one and how a trail gains and loses points. The camera
 * test adds objects step by step and asks again after each change, so its assertions depend on the
 * order of creation. The trail test moves an object, lets it rest, then switches emission off.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/TrailRenderer.h"
#include "tests/support/EngineFixture.h"

namespace {

using eng::Camera;
using eng::GameObject;
using eng::TrailRenderer;

using CameraTest = testsupport::EngineTest;
using TrailRendererTest = testsupport::EngineTest;

TEST_F(CameraTest, Main_IsTheFirstEnabledCameraActiveSceneFirst) {
    EXPECT_EQ(Camera::main(), nullptr);

    GameObject* persistent = GameObject::Create("Persistent");
    auto* kept = GameObject::Create("KeptCamera", persistent->transform())->AddComponent<Camera>();
    eng::DontDestroyOnLoad(persistent);
    EXPECT_EQ(Camera::main(), kept);

    auto* off = GameObject::Create("Off")->AddComponent<Camera>();
    off->SetEnabled(false);
    GameObject* hiddenObject = GameObject::Create("Hidden");
    hiddenObject->AddComponent<Camera>();
    hiddenObject->SetActive(false);
    EXPECT_EQ(Camera::main(), kept) << "disabled and inactive cameras do not count";

    GameObject* rig = GameObject::Create("Rig");
    auto* inScene = GameObject::Create("Main Camera", rig->transform())->AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), inScene) << "the active scene comes first";

    // This camera was created before the rig, so once enabled it precedes the rig's child in scene
    // order.
    off->SetEnabled(true);
    EXPECT_EQ(Camera::main(), off) << "scene order decides among the active scene's cameras";
}

TEST_F(TrailRendererTest, Points_FollowTheObjectAndFadeAfterTheirTime) {
    GameObject* go = GameObject::Create("Player");
    auto* trail = go->AddComponent<TrailRenderer>();
    trail->time = 0.25f;
    // The last step puts the object at 0.2 * 9 = 1.8. Ten frames are shorter than the 0.25 s trail
    // time, which is 15 frames.
    for (int i = 0; i < 10; ++i) {
        go->transform()->SetPosition({0.2f * static_cast<float>(i), 0.0f, 0.0f});
        Frames(1);
    }
    ASSERT_FALSE(trail->points().empty());
    EXPECT_LE(trail->points().size(), 16u);
    EXPECT_FLOAT_EQ(trail->points().back().position.x, 1.8f);
    EXPECT_LT(trail->points().front().age, 0.25f);

    Frames(20);
    ASSERT_EQ(trail->points().size(), 1u) << "standing still, the old points fade and only the head stays";
    EXPECT_FLOAT_EQ(trail->points().back().position.x, 1.8f);

    trail->emitting = false;
    go->transform()->SetPosition({5.0f, 0.0f, 0.0f});
    // Sixteen frames are about 0.267 s, past the trail time. With emission off even the head
    // expires, and the jump to 5.0 adds no point.
    Frames(16);
    EXPECT_TRUE(trail->points().empty());
}

} // namespace
