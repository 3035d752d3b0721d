/*
 * Checks how the follow camera trails a moving target, and how the main camera manager keeps its
 * instance and its rest position. The fixture makes the camera a child of its target, and the
 * camera leaves that parent in the first frame. Tests therefore set options before the first
 * Frames call, then move the target and run frames to let the smoothing act. The manager test uses
 * objects of its own.
 */
#include "game/level/Camera2DFollow.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "game/level/MainCameraManager.h"
#include "tests/support/EngineFixture.h"

namespace {

using game::Camera2DFollow;
using game::FollowType;

class Camera2DFollowTest : public testsupport::EngineTest {
protected:
    Camera2DFollowTest() {
        eng::GameObject* player = eng::GameObject::Create("Player");
        target = player->transform();
        target->SetPosition({0.0f, 0.0f, 0.0f});
        // Under the player, as a scene may place it; the follow camera detaches itself.
        eng::GameObject* cam = eng::GameObject::Create("Camera", target);
        cam->transform()->SetLocalPosition({0.0f, 0.0f, -10.0f});
        follow = cam->AddComponent<Camera2DFollow>();
        follow->target = target;
    }

    glm::vec3 CameraPos() const { return follow->transform()->position(); }

    eng::Transform* target = nullptr;
    Camera2DFollow* follow = nullptr;
};

TEST_F(Camera2DFollowTest, Start_DetachesTheCameraWhereItStands) {
    Frames(1);
    EXPECT_EQ(follow->transform()->parent(), nullptr);
    EXPECT_EQ(CameraPos(), glm::vec3(0.0f, 0.0f, -10.0f));
    target->SetPosition({0.0f, 0.0f, 0.0f});
    Frames(30);
    EXPECT_FLOAT_EQ(CameraPos().z, -10.0f) << "the depth offset is kept";
}

TEST_F(Camera2DFollowTest, Horizontal_FastSidewaysMove_LooksAheadThenReturns) {
    Frames(1);
    for (int i = 0; i < 10; ++i) {
        // 0.2 units sideways in a frame is enough to trigger the look-ahead, while the 0.05 of the
        // slow test is not. The upward part must have no effect on a horizontal follow.
        target->SetPosition(target->position() + glm::vec3(0.2f, 0.3f, 0.0f));
        Frames(1);
    }
    EXPECT_EQ(follow->lookAheadPos(), glm::vec3(3.0f, 0.0f, 0.0f));
    EXPECT_GT(CameraPos().x, 0.0f);
    EXPECT_FLOAT_EQ(CameraPos().y, 0.0f) << "a horizontal follow keeps its height";

    // Long enough for both phases: 3 units at 0.5 per second take 6 s, or 360 frames at 60 per
    // second, and the rest lets the camera settle.
    Frames(900);
    // Still: the look-ahead has returned at 0.5 units per second and the camera has settled.
    EXPECT_EQ(follow->lookAheadPos(), glm::vec3(0.0f));
    // Ten moves of 0.2 put the target at x = 2, and with no look-ahead left the camera ends there.
    EXPECT_NEAR(CameraPos().x, 2.0f, 1e-3f);
    EXPECT_FLOAT_EQ(CameraPos().y, 0.0f);

    for (int i = 0; i < 5; ++i) {
        target->SetPosition(target->position() + glm::vec3(-0.5f, 0.0f, 0.0f));
        Frames(1);
    }
    // The look-ahead takes its sign from the direction of the move and keeps its full length of 3.
    EXPECT_EQ(follow->lookAheadPos(), glm::vec3(-3.0f, 0.0f, 0.0f));
}

TEST_F(Camera2DFollowTest, SlowMove_BelowThreshold_DoesNotLookAhead) {
    Frames(1);
    for (int i = 0; i < 60; ++i) {
        target->SetPosition(target->position() + glm::vec3(0.05f, 0.0f, 0.0f));
        Frames(1);
    }
    EXPECT_EQ(follow->lookAheadPos(), glm::vec3(0.0f));
    EXPECT_GT(CameraPos().x, 0.5f);
    // The target has reached x = 3 after 60 moves of 0.05, and the camera is still on its way.
    EXPECT_LT(CameraPos().x, 3.0f) << "smoothing lags behind";
}

TEST_F(Camera2DFollowTest, Vertical_FollowsHeightAndKeepsX) {
    follow->type = FollowType::Vertical;
    Frames(1);
    // Moves on both axes, so the test shows that height is followed and x is ignored.
    target->SetPosition({5.0f, 4.0f, 0.0f});
    Frames(600);
    EXPECT_FLOAT_EQ(CameraPos().x, 0.0f);
    EXPECT_NEAR(CameraPos().y, 4.0f, 1e-3f);
}

TEST_F(Camera2DFollowTest, CanFollowingSet_LeavesTheCameraAlone) {
    // Despite its name, setting this flag to true is what holds the camera still.
    follow->m_canFollowing = true;
    Frames(1);
    target->SetPosition({5.0f, 4.0f, 0.0f});
    Frames(60);
    // The target has moved away and the camera has not, so it was detached from its parent even
    // with the flag set.
    EXPECT_EQ(CameraPos(), glm::vec3(0.0f, 0.0f, -10.0f));
}

TEST_F(Camera2DFollowTest, MainCameraManager_RestPosition_ReturnsToWhereItWasCreated) {
    eng::GameObject* cam = eng::GameObject::Create("Main Camera");
    cam->transform()->SetPosition({1.0f, 2.0f, -10.0f});
    // Added after the position is set, because the manager returns to the place it had when it was
    // created.
    auto* first = cam->AddComponent<game::MainCameraManager>();
    EXPECT_EQ(game::MainCameraManager::Instance(), first);
    cam->transform()->SetPosition({7.0f, -3.0f, -10.0f});
    first->RestPosition();
    EXPECT_EQ(cam->transform()->position(), glm::vec3(1.0f, 2.0f, -10.0f));

    auto* second = eng::GameObject::Create("Other")->AddComponent<game::MainCameraManager>();
    EXPECT_EQ(game::MainCameraManager::Instance(), second) << "the most recent one";
    eng::Destroy(second->gameObject());
    Frames(1);
    // The first manager still exists here, but the instance does not fall back to it.
    EXPECT_EQ(game::MainCameraManager::Instance(), nullptr) << "a destroyed manager counts as none";
}

} // namespace
