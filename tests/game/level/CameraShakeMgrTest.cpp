#include "game/level/CameraShakeMgr.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/data/AnimationCurve.h"
#include "engine/render/Camera.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/PlayerPrefs.h"
#include "tests/support/EngineFixture.h"

namespace {

using eng::AnimationCurve;
using eng::PlayerPrefs;
using game::CameraShakeMgr;

// No axis is zero, so a shake that put the camera back at the origin instead of its own resting
// place would be noticed.
const glm::vec3 kRest{2.0f, -3.0f, -10.0f};

// A camera at rest at kRest, with preferences of its own so the "Shake" setting is the test's.
class CameraShakeTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        // mkdtemp writes the generated name over the X's in place, which is why the pattern is a
        // mutable string. If it fails, the assertion leaves SetUp before a camera exists, and the
        // test body is not run.
        std::string pattern = ::testing::TempDir() + "tumbledown-shake-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        _folder = pattern;
        eng::DataFolder::Set(_folder);
        eng::Random::InitState(7);
        camera = eng::GameObject::Create("Main Camera")->AddComponent<eng::Camera>();
        camera->transform()->SetPosition(kRest);
    }

    // The order matters: the folder setting is cleared first, then the preferences are reloaded so
    // the next test does not inherit this one's, and only then is the directory deleted. The
    // error_code overload keeps a failed deletion from throwing.
    void TearDown() override {
        eng::DataFolder::Set({});
        PlayerPrefs::Reload();
        std::error_code ec;
        std::filesystem::remove_all(_folder, ec);
    }

    glm::vec3 Position() const { return camera->transform()->position(); }

    eng::Camera* camera = nullptr;

private:
    std::filesystem::path _folder;
};

TEST_F(CameraShakeTest, Shake_StoredSetting_DecidesWhetherTheCameraShakes) {
    const struct {
        std::optional<std::string> stored;
        bool shakes;
    } cases[] = {
        {std::nullopt, true}, {"True", true},   {"true", true},   {"tRuE", true},
        {"False", false},     {"false", false}, {"FALSE", false},
    };
    for (const auto& c : cases) {
        if (c.stored)
            PlayerPrefs::SetString("Shake", *c.stored);
        else
            PlayerPrefs::DeleteKey("Shake");
        CameraShakeMgr::Shake(camera, {1.0f, 0.0f, 0.0f}, 0.5f);
        EXPECT_EQ(CameraShakeMgr::IsShaking(camera), c.shakes) << c.stored.value_or("(never stored)");
        EXPECT_EQ(camera->GetComponent<CameraShakeMgr>() != nullptr, c.shakes) << c.stored.value_or("(never stored)");
        CameraShakeMgr::Stop(camera, 0.0f);
        Frames(1);
        EXPECT_EQ(camera->GetComponent<CameraShakeMgr>(), nullptr);
    }
}

TEST_F(CameraShakeTest, Shake_SettingOff_NeverAddsTheComponentEvenOverManyFrames) {
    PlayerPrefs::SetString("Shake", "False");
    for (int i = 0; i < 5; ++i) {
        CameraShakeMgr::Shake(camera, {0.1f, 0.0f, 0.0f}, 0.2f);
        Frames(3);
    }
    EXPECT_EQ(camera->GetComponent<CameraShakeMgr>(), nullptr);
    EXPECT_EQ(Position(), kRest);
}

TEST_F(CameraShakeTest, Shake_LinearCurve_JittersWithinFallingIntensityAndEndsExactlyAtRest) {
    CameraShakeMgr::Shake(camera, {1.0f, 0.0f, 0.0f}, 0.5f);
    float largest = 0.0f;
    int frames = 0;
    // The cap of 40 frames turns a shake that never ends into a failed upper bound below instead
    // of an endless loop.
    while (CameraShakeMgr::IsShaking(camera) && frames < 40) {
        Frames(1);
        ++frames;
        const glm::vec3 p = Position();
        const float dx = std::abs(p.x - kRest.x);
        // Frame k shakes at the intensity of time (k - 1) / 60 on a line from 1 to 0 over 0.5 s.
        const float intensity = std::max(0.0f, 1.0f - static_cast<float>(frames - 1) / 30.0f);
        // For example, frame 16 runs at time 15/60 = 0.25 s, so the camera may be at most 1 -
        // 15/30 = 0.5 away. From frame 31 on the limit is 0 and only the rounding margin is left.
        EXPECT_LE(dx, intensity + 1e-4f) << "frame " << frames;
        EXPECT_FLOAT_EQ(p.y, kRest.y);
        EXPECT_FLOAT_EQ(p.z, kRest.z);
        largest = std::max(largest, dx);
    }
    EXPECT_GE(frames, 30) << "the shake lasts 0.5 s";
    EXPECT_LE(frames, 32);
    // The limits above would also hold for a camera that never moved, so a real displacement is
    // asked for as well.
    EXPECT_GT(largest, 0.3f) << "the camera did not visibly shake";
    Frames(1);
    EXPECT_EQ(camera->GetComponent<CameraShakeMgr>(), nullptr);
    EXPECT_EQ(Position(), kRest);
}

TEST_F(CameraShakeTest, Shake_NegativeAmount_JittersToBothSides) {
    // A slide to the left shakes with a negative amount.
    CameraShakeMgr::Shake(camera, {-1.0f, 0.0f, 0.0f}, 2.0f);
    bool left = false, right = false;
    // Only the first 30 of about 120 frames are sampled, where the intensity is still above 0.75
    // and both sides are well within reach.
    for (int i = 0; i < 30; ++i) {
        Frames(1);
        left |= Position().x < kRest.x - 0.05f;
        right |= Position().x > kRest.x + 0.05f;
    }
    EXPECT_TRUE(left);
    EXPECT_TRUE(right);
}

TEST_F(CameraShakeTest, Shake_WhileRunning_RestartsTheCurveAndKeepsTheFirstRestingPosition) {
    CameraShakeMgr::Shake(camera, {1.0f, 1.0f, 0.0f}, 0.5f);
    Frames(20);
    // If the camera happened to be at rest here, a second shake that wrongly took the current
    // position as its resting place would pass unnoticed.
    ASSERT_NE(Position(), kRest) << "mid-shake the camera is off its rest";
    CameraShakeMgr* first = camera->GetComponent<CameraShakeMgr>();

    CameraShakeMgr::Shake(camera, {1.0f, 1.0f, 0.0f}, 0.5f);
    EXPECT_EQ(camera->GetComponent<CameraShakeMgr>(), first) << "the running shake is reused";
    EXPECT_FLOAT_EQ(first->ComputeIntensity(), 1.0f) << "the curve starts again";
    // 25 frames are fewer than the 30 of one shake, so the restarted curve still runs. Without a
    // restart, 45 frames would have ended it.
    Frames(25);
    EXPECT_TRUE(CameraShakeMgr::IsShaking(camera)) << "20 + 25 frames: longer than one shake";
    Frames(10);
    EXPECT_FALSE(CameraShakeMgr::IsShaking(camera));
    EXPECT_EQ(Position(), kRest);
}

TEST_F(CameraShakeTest, Shake_WithHoldTime_KeepsThatIntensityUntilStopped) {
    const AnimationCurve curve = AnimationCurve::Linear(0.0f, 1.0f, 1.0f, 0.0f);
    CameraShakeMgr::Shake(camera, {1.0f, 0.0f, 0.0f}, &curve, 0.2f);
    Frames(180);
    CameraShakeMgr* shake = camera->GetComponent<CameraShakeMgr>();
    ASSERT_NE(shake, nullptr) << "3 s later a 1 s shake still holds";
    EXPECT_TRUE(shake->IsHolding());
    // The line falls from 1 to 0 in 1 s, so holding at 0.2 s gives 0.8. The tolerance is what the
    // line falls in one frame, because the hold need not set in exactly at 0.2 s.
    EXPECT_NEAR(shake->ComputeIntensity(), 0.8f, 1.0f / 60.0f);
    float largest = 0.0f;
    for (int i = 0; i < 60; ++i) {
        Frames(1);
        const float dx = std::abs(Position().x - kRest.x);
        EXPECT_LE(dx, 0.8f + 1e-4f);
        largest = std::max(largest, dx);
    }
    EXPECT_GT(largest, 0.5f);

    // With a time of 0 the shake ends inside the call, so the two checks that follow run before
    // any further frame.
    CameraShakeMgr::Stop(camera, 0.0f);
    EXPECT_FALSE(CameraShakeMgr::IsShaking(camera));
    EXPECT_EQ(Position(), kRest);
    Frames(1);
    EXPECT_EQ(camera->GetComponent<CameraShakeMgr>(), nullptr);
}

TEST_F(CameraShakeTest, Stop_WithTime_FadesOutFromTheCurrentIntensityAndIgnoresTheSetting) {
    const AnimationCurve curve = AnimationCurve::Constant(0.0f, 10.0f, 0.6f);
    CameraShakeMgr::Shake(camera, {1.0f, 0.0f, 0.0f}, &curve, std::nullopt);
    Frames(5);
    PlayerPrefs::SetString("Shake", "False");

    CameraShakeMgr::Stop(camera, 0.25f);
    CameraShakeMgr* shake = camera->GetComponent<CameraShakeMgr>();
    ASSERT_NE(shake, nullptr);
    // The fade starts from the 0.6 the shake had, not from 1, so nothing jumps at the moment of
    // stopping.
    EXPECT_FLOAT_EQ(shake->ComputeIntensity(), 0.6f);
    // 0.25 s is 15 frames: after 14 the fade is nearly done but still running, and after 4 more it
    // is over.
    Frames(14);
    EXPECT_TRUE(CameraShakeMgr::IsShaking(camera));
    EXPECT_LT(shake->ComputeIntensity(), 0.6f * 0.5f);
    Frames(4);
    EXPECT_FALSE(CameraShakeMgr::IsShaking(camera));
    EXPECT_EQ(Position(), kRest);
}

TEST_F(CameraShakeTest, Shake_CurveWithoutLength_StartsNothingAndEndsARunningShake) {
    // A curve counts as having no length when it is null, has no keys, or has its last key at time
    // 0, even if earlier keys lie before 0.
    const AnimationCurve noKeys;
    const AnimationCurve endsAtZero{{0.0f, 1.0f}};
    const AnimationCurve endsBeforeZero{{-1.0f, 1.0f}, {0.0f, 0.5f}};
    const AnimationCurve* curves[] = {nullptr, &noKeys, &endsAtZero, &endsBeforeZero};
    for (const AnimationCurve* curve : curves) {
        EXPECT_TRUE(CameraShakeMgr::DoesCurveHaveZeroTime(curve));
        CameraShakeMgr::Shake(camera, {1.0f, 0.0f, 0.0f}, curve, std::nullopt);
        EXPECT_FALSE(CameraShakeMgr::IsShaking(camera));

        // The second half of each round needs a shake that is really running, to show that a curve
        // without length ends it at once instead of being ignored.
        CameraShakeMgr::Shake(camera, {1.0f, 0.0f, 0.0f}, 1.0f);
        Frames(3);
        ASSERT_TRUE(CameraShakeMgr::IsShaking(camera));
        CameraShakeMgr::Shake(camera, {1.0f, 0.0f, 0.0f}, curve, std::nullopt);
        EXPECT_FALSE(CameraShakeMgr::IsShaking(camera));
        EXPECT_EQ(Position(), kRest);
        Frames(1);
        EXPECT_EQ(camera->GetComponent<CameraShakeMgr>(), nullptr);
    }
    const AnimationCurve someLength = AnimationCurve::Linear(0.0f, 1.0f, 0.1f, 0.0f);
    EXPECT_FALSE(CameraShakeMgr::DoesCurveHaveZeroTime(&someLength));
}

TEST_F(CameraShakeTest, ShakeAfterAnEndedShake_SameFrame_StartsAFreshOneFromRest) {
    CameraShakeMgr::Shake(camera, {1.0f, 0.0f, 0.0f}, 1.0f);
    Frames(5);
    CameraShakeMgr::Stop(camera, 0.0f);
    // The ended component is still attached until the frame ends; it must not be reused.
    CameraShakeMgr::Shake(camera, {0.0f, 1.0f, 0.0f}, 0.5f);
    EXPECT_TRUE(CameraShakeMgr::IsShaking(camera));
    // 40 frames outlast the new 0.5 s shake but not the first one of 1 s, which would be at frame
    // 45 of 60. An old curve that went on running would therefore show.
    Frames(40);
    EXPECT_FALSE(CameraShakeMgr::IsShaking(camera));
    EXPECT_EQ(Position(), kRest);
}

TEST_F(CameraShakeTest, NoCamera_ShakeAndStopDoNothing) {
    CameraShakeMgr::Shake(nullptr, {1.0f, 0.0f, 0.0f}, 0.5f);
    CameraShakeMgr::Stop(nullptr, 0.5f);
    // This camera exists but was never shaken, so a fade-out time must not start anything on it.
    CameraShakeMgr::Stop(camera, 0.5f);
    EXPECT_FALSE(CameraShakeMgr::IsShaking(nullptr));
    EXPECT_FALSE(CameraShakeMgr::IsShaking(camera));
}

} // namespace
