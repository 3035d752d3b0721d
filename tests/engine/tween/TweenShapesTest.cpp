#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include <glm/gtx/norm.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/tween/Tweens.h"

using namespace eng;

namespace {

// The offset from the start on every frame until the tween ends, and whether it ended.
struct Track {
    std::vector<glm::vec3> offsets;
    bool completed = false;
};

Track Record(Engine& engine, const Tween& tween, const std::function<glm::vec3()>& offset, int frames) {
    Track track;
    tween.OnComplete([&track] { track.completed = true; });
    for (int i = 0; i < frames; ++i) {
        engine.RunFrames(1);
        track.offsets.push_back(offset());
    }
    return track;
}

// Starting at a later index measures just the tail of a track. An empty range gives 0.
float MaxLength(const std::vector<glm::vec3>& v, size_t from = 0) {
    float m = 0.0f;
    for (size_t i = from; i < v.size(); ++i) m = std::max(m, glm::length(v[i]));
    return m;
}

} // namespace

TEST(TweenPunch, Punch_SwingsAndComesBackExactlyToTheStart) {
    enum class What { Position, Scale, Rotation };
    struct Case {
        What what;
        glm::vec3 punch;
        int vibrato;
        float elasticity;
    };
    const Case cases[] = {
        {What::Position, {0, 0.5f, 0}, 10, 1.0f}, {What::Position, {0.3f, -0.2f, 0}, 6, 0.0f},
        {What::Position, {1, 0, 0}, 0, 1.0f},     {What::Scale, {0.2f, 0.2f, 0}, 10, 1.0f},
        {What::Scale, {-0.3f, 0.1f, 0}, 8, 0.5f}, {What::Rotation, {0, 0, 30}, 10, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.what) << " vibrato " << c.vibrato << " elasticity "
                                        << c.elasticity);
        Engine engine(std::make_unique<HeadlessPlatform>());
        Transform* t = GameObject::Create("Box")->transform();
        const glm::vec3 startPos{1, 2, 0}, startScale{1.5f, 1.5f, 1};
        const glm::quat startRot = glm::angleAxis(glm::radians(20.0f), glm::vec3(0, 0, 1));
        t->SetLocalPosition(startPos);
        t->SetLocalScale(startScale);
        t->SetLocalRotation(startRot);

        Tween tween;
        std::function<glm::vec3()> offset;
        switch (c.what) {
        case What::Position:
            tween = DOPunchPosition(t, c.punch, 0.5f, c.vibrato, c.elasticity);
            offset = [&] { return t->localPosition() - startPos; };
            break;
        case What::Scale:
            tween = DOPunchScale(t, c.punch, 0.5f, c.vibrato, c.elasticity);
            offset = [&] { return t->localScale() - startScale; };
            break;
        case What::Rotation:
            tween = DOPunchRotation(t, c.punch, 0.5f, c.vibrato, c.elasticity);
            offset = [&] { return glm::degrees(glm::eulerAngles(glm::inverse(startRot) * t->localRotation())); };
            break;
        }
        const Track track = Record(engine, tween, offset, 30);

        ASSERT_TRUE(track.completed);
        EXPECT_EQ(t->localPosition(), startPos);
        EXPECT_EQ(t->localScale(), startScale);
        EXPECT_EQ(t->localRotation(), startRot);
        EXPECT_GT(MaxLength(track.offsets), 0.5f * glm::length(c.punch));
        EXPECT_LE(MaxLength(track.offsets), glm::length(c.punch) + 1e-4f);
        // Elasticity is how far the swings go back past the start, against the punch.
        float behind = 0.0f;
        for (const glm::vec3& o : track.offsets) behind = std::max(behind, -glm::dot(o, glm::normalize(c.punch)));
        if (c.elasticity == 0.0f || c.vibrato == 0)
            EXPECT_LE(behind, 1e-4f);
        else
            EXPECT_GT(behind, 0.1f * c.elasticity * glm::length(c.punch));
    }
}

TEST(TweenPunch, KillComplete_MidSwing_RestoresTheStart) {
    Engine engine(std::make_unique<HeadlessPlatform>());
    Transform* t = GameObject::Create("Box")->transform();
    t->SetLocalScale(glm::vec3{2});
    Tween tween = DOPunchScale(t, glm::vec3{0.5f}, 1.0f);
    engine.RunFrames(7);
    // Makes sure the scale is off its start after 7 of 60 frames. Without this the last check
    // would also pass for a punch that had not moved.
    ASSERT_NE(t->localScale(), glm::vec3{2});
    // Completing jumps to the end of the tween, and for a punch the end is where it began.
    tween.Kill(true);
    EXPECT_EQ(t->localScale(), glm::vec3{2});
}

TEST(TweenShake, ShakePosition_StaysWithinStrengthAndEndsOnTheStart) {
    struct Case {
        const char* name;
        std::function<Tween(Transform*)> start;
        glm::vec3 strength; // what the shake should stay within
        bool fadeOut;
        bool alongALine; // randomness 0: every swing straight back
    };
    const Case cases[] = {
        {"float strength", [](Transform* t) { return DOShakePosition(t, 0.5f, 0.4f); }, {0.4f, 0.4f, 0}, true, false},
        {"vec3 strength",
         [](Transform* t) {
             return DOShakePosition(t, 0.5f, glm::vec3{0.5f, 0.1f, 0.2f}, 20);
         },
         {0.5f, 0.1f, 0.2f},
         true,
         false},
        {"no fade",
         [](Transform* t) { return DOShakePosition(t, 0.5f, 0.3f, 10, 90, false); },
         {0.3f, 0.3f, 0},
         false,
         false},
        {"no randomness",
         [](Transform* t) { return DOShakePosition(t, 0.5f, 0.3f, 12, 0, false); },
         {0.3f, 0.3f, 0},
         false,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine engine(std::make_unique<HeadlessPlatform>());
        Random::InitState(7);
        Transform* t = GameObject::Create("Box")->transform();
        const glm::vec3 start{3, -1, 5};
        t->SetLocalPosition(start);
        const Track track = Record(
            engine, c.start(t), [&] { return t->localPosition() - start; }, 30);

        ASSERT_TRUE(track.completed);
        EXPECT_EQ(t->localPosition(), start);
        EXPECT_GT(MaxLength(track.offsets), 0.25f * glm::length(c.strength));
        for (const glm::vec3& o : track.offsets) {
            EXPECT_LE(std::abs(o.x), c.strength.x + 1e-5f);
            EXPECT_LE(std::abs(o.y), c.strength.y + 1e-5f);
            EXPECT_LE(std::abs(o.z), c.strength.z + 1e-5f);
        }
        // The last fifth: a fading shake is down to a fifth of its strength, a steady one is not.
        const float maxStrength = std::max({c.strength.x, c.strength.y, c.strength.z});
        const float lastFifth = MaxLength(track.offsets, 23);
        if (c.fadeOut)
            EXPECT_LE(lastFifth, 0.2f * glm::length(c.strength) + 1e-4f);
        else
            EXPECT_GT(lastFifth, 0.5f * maxStrength);
        if (c.alongALine) {
            const glm::vec3 axis = glm::normalize(track.offsets[2]);
            for (const glm::vec3& o : track.offsets) EXPECT_LT(glm::length(glm::cross(o, axis)), 1e-4f);
        }
    }
}

TEST(TweenShake, ShakeValue_DrivesTheSetterAndStopsWithItsLink) {
    Engine engine(std::make_unique<HeadlessPlatform>());
    Random::InitState(3);
    GameObject* camera = GameObject::Create("Camera");
    glm::vec3 offset{1, 2, 0};
    int sets = 0;
    Tween shake = DOShake([&] { return offset; },
                          [&](const glm::vec3& v) {
                              offset = v;
                              ++sets;
                          },
                          0.5f, 0.2f)
                      .SetLink(camera);
    engine.RunFrames(10);
    EXPECT_EQ(sets, 10);
    EXPECT_NE(offset, glm::vec3(1, 2, 0));
    engine.RunFrames(20);
    EXPECT_EQ(offset, glm::vec3(1, 2, 0)) << "back on the value it started from";
    EXPECT_FALSE(shake.IsActive());

    shake = DOShake([&] { return offset; },
                    [&](const glm::vec3& v) {
                        offset = v;
                        ++sets;
                    },
                    0.5f, 0.2f)
                .SetLink(camera);
    Destroy(camera);
    engine.RunFrames(1);
    const int setsAtDestroy = sets;
    engine.RunFrames(30);
    EXPECT_EQ(sets, setsAtDestroy);
    EXPECT_FALSE(shake.IsActive());
}

TEST(TweenJump, LocalJump_HopsAndLandsOnTheEnd) {
    struct Case {
        glm::vec3 from, to;
        float power;
        int jumps;
        float duration;
        Ease ease;
    };
    const Case cases[] = {
        {{0, 0, 0}, {3, 0, 0}, 1.0f, 1, 0.5f, Ease::OutQuad},
        {{1, 2, 0}, {-2, 0.5f, 0}, 0.6f, 3, 1.0f, Ease::OutQuad},
        {{0, 0, 0}, {0, 1, 0}, 2.0f, 2, 0.75f, Ease::Linear},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.jumps << " jumps of " << c.power);
        Engine engine(std::make_unique<HeadlessPlatform>());
        Transform* t = GameObject::Create("Box")->transform();
        t->SetLocalPosition(c.from);
        const int frames = static_cast<int>(std::lround(c.duration * 60));
        const Track track = Record(
            engine, DOLocalJump(t, c.to, c.power, c.jumps, c.duration).SetEase(c.ease),
            [&] { return t->localPosition(); }, frames);

        ASSERT_TRUE(track.completed);
        EXPECT_EQ(t->localPosition(), c.to);
        // Above the straight line from start to end, never below, by up to the jump power.
        float highest = 0.0f;
        int peaks = 0;
        for (size_t i = 0; i < track.offsets.size(); ++i) {
            const glm::vec3& p = track.offsets[i];
            const float along = c.to.x != c.from.x ? (p.x - c.from.x) / (c.to.x - c.from.x)
                                                   : EvaluateEase(c.ease, (i + 1) / static_cast<float>(frames));
            const float rise = p.y - (c.from.y + (c.to.y - c.from.y) * along);
            EXPECT_GE(rise, -1e-4f);
            highest = std::max(highest, rise);
            const float prev = i > 0 ? track.offsets[i - 1].y : c.from.y;
            const float next = i + 1 < track.offsets.size() ? track.offsets[i + 1].y : c.to.y;
            if (p.y > prev && p.y >= next) ++peaks;
        }
        EXPECT_NEAR(highest, c.power, 0.1f * c.power);
        EXPECT_EQ(peaks, c.jumps);
    }
}

TEST(TweenFloat, DOFloat_HandsEveryFrameItsValueAndEndsExactly) {
    struct Case {
        float from, to, duration;
    };
    for (const Case& c : {Case{0, 10, 0.5f}, Case{5, -3, 1.0f}, Case{2, 2, 0.25f}}) {
        SCOPED_TRACE(testing::Message() << c.from << " to " << c.to);
        Engine engine(std::make_unique<HeadlessPlatform>());
        std::vector<float> seen;
        DOFloat(c.from, c.to, c.duration, [&](float v) { seen.push_back(v); }).SetEase(Ease::Linear);
        engine.RunFrames(100);
        const int frames = static_cast<int>(std::lround(c.duration * 60));
        ASSERT_EQ(static_cast<int>(seen.size()), frames);
        for (int i = 0; i + 1 < frames; ++i) EXPECT_NEAR(seen[i], c.from + (c.to - c.from) * (i + 1) / frames, 1e-4f);
        EXPECT_EQ(seen.back(), c.to);
    }
}

TEST(TweenDelayedCall, DelayedCall_FiresOnceOnTheFrameItIsDue) {
    struct Case {
        float delay;
        int frame;
    };
    // The frame is the delay times 60, except that no delay means the first frame rather than the
    // moment of the call. Two thirds of a second has no exact float, and rounding must not push it
    // to frame 41.
    for (const Case& c : {Case{0.0f, 1}, Case{0.5f, 30}, Case{1.0f, 60}, Case{2.0f / 3.0f, 40}}) {
        SCOPED_TRACE(c.delay);
        Engine engine(std::make_unique<HeadlessPlatform>());
        std::vector<int> firedOn;
        Tween call = DelayedCall(c.delay, [&] { firedOn.push_back(Time::frameCount()); });
        EXPECT_FLOAT_EQ(call.Duration(), c.delay);
        engine.RunFrames(100);
        // Comparing the whole list checks the frame and that there was a single call.
        EXPECT_EQ(firedOn, std::vector<int>{c.frame});
    }
}

TEST(TweenDelayedCall, Kill_CancelsOrCallsNow) {
    for (bool complete : {false, true}) {
        SCOPED_TRACE(complete);
        Engine engine(std::make_unique<HeadlessPlatform>());
        int fired = 0;
        Tween call = DelayedCall(0.5f, [&] { ++fired; });
        engine.RunFrames(10);
        call.Kill(complete);
        // Checked before another frame runs: completing has to make the call inside Kill itself.
        EXPECT_EQ(fired, complete ? 1 : 0);
        // Goes well past frame 30, when the call was due, so a cancelled call that still fired, or
        // a completed one that fired twice, would show.
        engine.RunFrames(60);
        EXPECT_EQ(fired, complete ? 1 : 0);
    }
}
