#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/tween/Tweens.h"

using namespace eng;

namespace {

// Counts a tween's callbacks and the order they came in.
struct Calls {
    int completed = 0;
    int killed = 0;
    std::string order;
    Tween Watch(const Tween& t) {
        return t.OnComplete([this] { ++completed, order += 'C'; }).OnKill([this] { ++killed, order += 'K'; });
    }
};

class TweenTest : public ::testing::Test {
protected:
    // Declared first because members are initialised in order: the engine must be there before
    // GameObject::Create runs, and it is destroyed last.
    Engine engine{std::make_unique<HeadlessPlatform>()};
    GameObject* go = GameObject::Create("Box");
    Transform* t = go->transform();
};

} // namespace

TEST(TweenEnd, TransformTweens_ReachTheirEndOnTheLastFrameAndCompleteOnce) {
    struct Case {
        const char* name;
        std::function<Tween(Transform*)> start;
        std::function<glm::vec3(Transform*)> read;
        glm::vec3 end;
    };
    auto local = [](Transform* t) { return t->localPosition(); };
    const Case cases[] = {
        {"DOLocalMove",
         [](Transform* t) {
             return DOLocalMove(t, {3, -2, 1}, 0.5f);
         },
         local,
         {3, -2, 1}},
        {"DOMove",
         [](Transform* t) {
             return DOMove(t, {-4, 5, 0}, 0.5f);
         },
         [](Transform* t) { return t->position(); },
         {-4, 5, 0}},
        {"DOScale vec3",
         [](Transform* t) {
             return DOScale(t, glm::vec3{2, 0.5f, 1}, 0.5f);
         },
         [](Transform* t) { return t->localScale(); },
         {2, 0.5f, 1}},
        {"DOScale float", [](Transform* t) { return DOScale(t, 1.7f, 0.5f); },
         [](Transform* t) { return t->localScale(); }, glm::vec3{1.7f}},
        {"DOLocalJump",
         [](Transform* t) {
             return DOLocalJump(t, {2, 1, 0}, 1.5f, 2, 0.5f);
         },
         local,
         {2, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine engine(std::make_unique<HeadlessPlatform>());
        Transform* t = GameObject::Create("Box")->transform();
        t->SetLocalPosition({0.25f, 0.5f, 0});
        Calls calls;
        Tween tween = calls.Watch(c.start(t));
        EXPECT_FLOAT_EQ(tween.Duration(), 0.5f);

        engine.RunFrames(29);
        EXPECT_TRUE(tween.IsActive());
        EXPECT_NE(c.read(t), c.end);
        EXPECT_EQ(calls.completed, 0);

        engine.RunFrames(1);
        EXPECT_EQ(c.read(t), c.end) << "exactly on the 30th frame of 1/60 s";
        EXPECT_FALSE(tween.IsActive());
        EXPECT_FALSE(tween);
        EXPECT_EQ(calls.order, "CK");

        engine.RunFrames(10);
        EXPECT_EQ(calls.order, "CK") << "callbacks run once";
        EXPECT_EQ(c.read(t), c.end);
        EXPECT_EQ(engine.tweens().Count(), 0);
    }
}

// The target is in world space, and the parent maps local to world as 10 + 2 * x and 2 * y. World
// (12, 4) is therefore local (1, 2), and both views are checked after 0.25 s, which is 15 frames.
TEST_F(TweenTest, DOMove_UnderAParent_ReachesTheWorldTarget) {
    Transform* parent = GameObject::Create("Parent")->transform();
    parent->SetLocalPosition({10, 0, 0});
    parent->SetLocalScale(glm::vec3{2});
    t->SetParent(parent, false);

    DOMove(t, {12, 4, 0}, 0.25f);
    engine.RunFrames(15);
    EXPECT_NEAR(t->position().x, 12.0f, 1e-5f);
    EXPECT_NEAR(t->position().y, 4.0f, 1e-5f);
    EXPECT_NEAR(t->localPosition().x, 1.0f, 1e-5f);
    EXPECT_NEAR(t->localPosition().y, 2.0f, 1e-5f);
}

TEST(TweenEase, SetEase_ShapesTheMiddleOfAMove) {
    struct Case {
        const char* name;
        std::function<void(const Tween&)> setUp;
        float atHalfTime;
    };
    const Case cases[] = {
        {"default is OutQuad", [](const Tween&) {}, 0.75f},
        {"Linear", [](const Tween& t) { t.SetEase(Ease::Linear); }, 0.5f},
        {"OutSine", [](const Tween& t) { t.SetEase(Ease::OutSine); }, std::sqrt(2.0f) / 2.0f},
        {"InQuad", [](const Tween& t) { t.SetEase(Ease::InQuad); }, 0.25f},
        {"OutQuad", [](const Tween& t) { t.SetEase(Ease::OutQuad); }, 0.75f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine engine(std::make_unique<HeadlessPlatform>());
        Transform* t = GameObject::Create("Box")->transform();
        c.setUp(DOLocalMove(t, {8, 0, 0}, 1.0f));
        engine.RunFrames(30);
        EXPECT_NEAR(t->localPosition().x, 8.0f * c.atHalfTime, 1e-4f);
    }
}

TEST(TweenKill, Kill_StopsOrCompletes) {
    struct Case {
        bool complete;
        float expectedX; // 0.5 s linear move to x = 6, killed after 15 frames
        const char* order;
    };
    const Case cases[] = {{false, 3.0f, "K"}, {true, 6.0f, "CK"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.complete);
        Engine engine(std::make_unique<HeadlessPlatform>());
        Transform* t = GameObject::Create("Box")->transform();
        Calls calls;
        Tween tween = calls.Watch(DOLocalMove(t, {6, 0, 0}, 0.5f).SetEase(Ease::Linear));
        engine.RunFrames(15);
        tween.Kill(c.complete);
        EXPECT_NEAR(t->localPosition().x, c.expectedX, 1e-5f);
        EXPECT_EQ(calls.order, c.order) << "callbacks run at once, not at the next pass";
        EXPECT_FALSE(tween.IsActive());

        tween.Kill(true);
        engine.RunFrames(30);
        EXPECT_NEAR(t->localPosition().x, c.expectedX, 1e-5f) << "a dead tween moves nothing";
        EXPECT_EQ(calls.order, c.order);
    }
}

TEST(TweenLink, DestroyingTheObject_KillsItsTweens) {
    struct Case {
        const char* name;
        std::function<Tween(GameObject* victim, int& updates)> start;
    };
    const Case cases[] = {
        {"transform tween",
         [](GameObject* v, int&) {
             return DOLocalMove(v->transform(), {5, 0, 0}, 0.5f);
         }},
        {"child's transform tween",
         [](GameObject* v, int&) {
             return DOScale(GameObject::Create("Child", v->transform())->transform(), 3.0f, 0.5f);
         }},
        {"linked float", [](GameObject* v, int& n) { return DOFloat(0, 1, 0.5f, [&n](float) { ++n; }).SetLink(v); }},
        {"linked delayed call", [](GameObject* v, int& n) { return DelayedCall(0.5f, [&n] { ++n; }).SetLink(v); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine engine(std::make_unique<HeadlessPlatform>());
        GameObject* victim = GameObject::Create("Victim");
        int updates = 0;
        Calls calls;
        Tween tween = calls.Watch(c.start(victim, updates));
        engine.RunFrames(10);
        const int updatesBefore = updates;

        Destroy(victim);
        engine.RunFrames(1);
        EXPECT_FALSE(tween.IsActive()) << "dead as soon as its object is";
        engine.RunFrames(60);
        EXPECT_EQ(calls.order, "K");
        EXPECT_LE(updates, updatesBefore + 1) << "at most the frame the object was destroyed in";
        EXPECT_EQ(engine.tweens().Count(), 0);
    }
}

TEST(TweenTime, TimeScale_SlowsOnlyScaledTweens) {
    struct Case {
        const char* name;
        float timeScale;
        std::function<Tween(Transform*, int& calls)> start;
        int framesToEnd; // -1: never moves
    };
    auto move = [](bool ignore) {
        return [ignore](Transform* t, int& n) {
            return DOLocalMove(t, {1, 0, 0}, 0.5f).SetUpdate(ignore).OnComplete([&n] { ++n; });
        };
    };
    const Case cases[] = {
        {"scaled, paused", 0.0f, move(false), -1},
        {"unscaled, paused", 0.0f, move(true), 30},
        {"scaled, half speed", 0.5f, move(false), 60},
        {"unscaled, half speed", 0.5f, move(true), 30},
        {"scaled, double speed", 2.0f, move(false), 15},
        {"delayed call, paused", 0.0f, [](Transform*, int& n) { return DelayedCall(0.5f, [&n] { ++n; }); }, 30},
        {"scaled delayed call, paused", 0.0f,
         [](Transform*, int& n) {
             return DelayedCall(
                 0.5f, [&n] { ++n; }, false);
         },
         -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine engine(std::make_unique<HeadlessPlatform>());
        Time::SetTimeScale(c.timeScale);
        Transform* t = GameObject::Create("Box")->transform();
        int calls = 0;
        Tween tween = c.start(t, calls);
        if (c.framesToEnd < 0) {
            engine.RunFrames(200);
            EXPECT_TRUE(tween.IsActive());
            EXPECT_EQ(t->localPosition().x, 0.0f);
            EXPECT_EQ(calls, 0);
            continue;
        }
        engine.RunFrames(c.framesToEnd - 1);
        EXPECT_TRUE(tween.IsActive());
        EXPECT_EQ(calls, 0);
        engine.RunFrames(1);
        EXPECT_FALSE(tween.IsActive());
        EXPECT_EQ(calls, 1);
    }
}

// The start value is taken when the delay ends, not when the tween is made. The delay fills frames
// 1 to 30, and the object is moved to 4 at frame 10. Frame 45 is halfway through the move, at 4 +
// (10 - 4) * 0.5 = 7, and frame 60 ends it.
TEST_F(TweenTest, SetDelay_WaitsThenStartsFromWhereTheObjectIsThen) {
    Calls calls;
    Tween tween = calls.Watch(DOLocalMove(t, {10, 0, 0}, 0.5f).SetEase(Ease::Linear).SetDelay(0.5f));
    EXPECT_FLOAT_EQ(tween.Duration(), 0.5f) << "the delay is not part of the duration";
    engine.RunFrames(10);
    EXPECT_EQ(t->localPosition().x, 0.0f);
    t->SetLocalPosition({4, 0, 0});
    engine.RunFrames(35);
    EXPECT_NEAR(t->localPosition().x, 7.0f, 1e-4f) << "halfway from 4, where it was when the delay ended";
    engine.RunFrames(14);
    EXPECT_EQ(calls.completed, 0);
    engine.RunFrames(1);
    EXPECT_EQ(t->localPosition().x, 10.0f);
    EXPECT_EQ(calls.completed, 1);
}

TEST(TweenLoops, SetLoops_RepeatsAndEndsOnTheLastLoop) {
    struct Case {
        int loops;
        LoopType type;
        float endX; // 0.5 s move from 0 to 2
    };
    const Case cases[] = {
        {2, LoopType::Yoyo, 0.0f}, {3, LoopType::Yoyo, 2.0f}, {3, LoopType::Restart, 2.0f}, {1, LoopType::Yoyo, 2.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.loops << (c.type == LoopType::Yoyo ? " yoyo" : " restart"));
        Engine engine(std::make_unique<HeadlessPlatform>());
        Transform* t = GameObject::Create("Box")->transform();
        Calls calls;
        Tween tween = calls.Watch(DOLocalMove(t, {2, 0, 0}, 0.5f).SetEase(Ease::Linear).SetLoops(c.loops, c.type));
        EXPECT_FLOAT_EQ(tween.Duration(), 0.5f * c.loops);
        const int frames = 30 * c.loops;
        engine.RunFrames(frames - 15);
        EXPECT_NEAR(t->localPosition().x, 1.0f, 1e-4f) << "halfway through the last loop";
        engine.RunFrames(14);
        EXPECT_EQ(calls.completed, 0);
        engine.RunFrames(1);
        EXPECT_EQ(t->localPosition().x, c.endX);
        EXPECT_EQ(calls.order, "CK");
    }
}

// A loop count of -1 has no end, so the duration is infinite and 1000 frames, some 33 loops, bring
// no callback. The 34th loop is then on its way back to 0, yet Kill(true) puts x at the target 2
// and not at the end of that loop.
TEST_F(TweenTest, SetLoops_ForeverRunsUntilKilled) {
    Calls calls;
    Tween tween = calls.Watch(DOLocalMove(t, {2, 0, 0}, 0.5f).SetLoops(-1, LoopType::Yoyo));
    EXPECT_TRUE(std::isinf(tween.Duration()));
    engine.RunFrames(1000);
    EXPECT_TRUE(tween.IsActive());
    EXPECT_EQ(calls.order, "");
    tween.Kill(true);
    EXPECT_EQ(t->localPosition().x, 2.0f);
    EXPECT_EQ(calls.order, "CK");
}

// With no duration there is no fraction of it to interpolate by, so the tween has to land on its
// target in its first pass and still run both callbacks.
TEST_F(TweenTest, ZeroDuration_CompletesOnTheFirstFrame) {
    Calls calls;
    calls.Watch(DOLocalMove(t, {1, 2, 3}, 0.0f));
    engine.RunFrames(1);
    EXPECT_EQ(t->localPosition(), glm::vec3(1, 2, 3));
    EXPECT_EQ(calls.order, "CK");
}

TEST_F(TweenTest, Handle_EmptyOrDead_DoesNothing) {
    Tween none;
    EXPECT_FALSE(none.IsActive());
    EXPECT_EQ(none.Duration(), 0.0f);
    none.Kill(true);
    // Setters on an empty handle return a handle that can be chained further, so callers need not
    // test for a tween that failed to start. The callback is dropped, not stored or run.
    EXPECT_FALSE(none.SetEase(Ease::Linear).SetDelay(1).SetLoops(3).OnComplete([] { FAIL(); }).IsActive());

    LogCapture log;
    EXPECT_FALSE(DOLocalMove(nullptr, {1, 0, 0}, 1.0f).IsActive());
    EXPECT_TRUE(log.Contains("DOLocalMove not started"));
}

TEST_F(TweenTest, Handle_ToARecycledState_DoesNotReachTheNewTween) {
    Tween old = DOLocalMove(t, {1, 0, 0}, 1.0f);
    old.Kill();
    engine.RunFrames(1); // swept into the pool
    Calls calls;
    Tween fresh = calls.Watch(DOLocalMove(t, {5, 0, 0}, 0.5f));

    EXPECT_FALSE(old.IsActive());
    old.Kill(true);
    old.OnComplete([] { FAIL() << "attached to the new tween"; }).SetDelay(10);
    EXPECT_TRUE(fresh.IsActive());
    engine.RunFrames(30);
    EXPECT_EQ(t->localPosition().x, 5.0f);
    EXPECT_EQ(calls.order, "CK");
}

// The second tween is added during the pass that completes the first, and has to wait for the next
// one. It starts from x = 1, is at 1.5 after 15 more frames, and ends after 30, so no frame is
// lost or counted twice.
TEST_F(TweenTest, OnComplete_StartingTheNextTween_ItBeginsNextFrame) {
    Tween second;
    DOLocalMove(t, {1, 0, 0}, 0.5f).OnComplete([&] { second = DOLocalMove(t, {2, 0, 0}, 0.5f).SetEase(Ease::Linear); });
    engine.RunFrames(30);
    EXPECT_EQ(t->localPosition().x, 1.0f) << "not advanced in the pass that started it";
    ASSERT_TRUE(second.IsActive());
    engine.RunFrames(15);
    EXPECT_NEAR(t->localPosition().x, 1.5f, 1e-4f);
    engine.RunFrames(14);
    EXPECT_TRUE(second.IsActive());
    engine.RunFrames(1);
    EXPECT_FALSE(second.IsActive());
    EXPECT_EQ(t->localPosition().x, 2.0f);
}

// Tweens advance in the order they were made, which puts one on each side of the trigger. At frame
// 15 the first has already moved to 4 * 15/60 = 1 and stays there, while the last is completed
// early and jumps to 4.
TEST_F(TweenTest, Callbacks_KillingOthersDuringThePass_AreSafe) {
    Transform* a = GameObject::Create("A")->transform();
    Transform* b = GameObject::Create("B")->transform();
    Calls early, late;
    Tween before = early.Watch(DOLocalMove(a, {4, 0, 0}, 1.0f).SetEase(Ease::Linear));
    Tween trigger = DelayedCall(0.25f, {});
    Tween after = late.Watch(DOLocalMove(b, {4, 0, 0}, 1.0f));
    // Attached after the fact because the callback needs the handles of the trigger itself and of
    // the tween made after it.
    trigger.OnComplete([&] {
        before.Kill();      // already advanced this frame
        after.Kill(true);   // not yet advanced this frame
        trigger.Kill(true); // itself, while completing
    });
    engine.RunFrames(15);
    EXPECT_EQ(early.order, "K");
    EXPECT_EQ(late.order, "CK");
    EXPECT_NEAR(a->localPosition().x, 1.0f, 1e-4f);
    EXPECT_EQ(b->localPosition().x, 4.0f);
    engine.RunFrames(30);
    EXPECT_NEAR(a->localPosition().x, 1.0f, 1e-4f);
    EXPECT_EQ(early.order, "K");
    EXPECT_EQ(engine.tweens().Count(), 0);
}

TEST_F(TweenTest, Callbacks_SpawningManyDuringThePass_AreSafeAndWaitAFrame) {
    std::vector<Tween> spawned;
    int values = 0;
    DelayedCall(0.0f, [&] {
        for (int i = 0; i < 500; ++i) // forces the running list to grow mid-pass
            spawned.push_back(DOFloat(0, 1, 0.5f, [&](float) { ++values; }));
    });
    engine.RunFrames(1);
    EXPECT_EQ(values, 0);
    EXPECT_EQ(engine.tweens().Count(), 500);
    engine.RunFrames(30);
    EXPECT_EQ(values, 500 * 30);
    EXPECT_EQ(engine.tweens().Count(), 0);
}

TEST_F(TweenTest, Float_KillingItselfFromItsOwnUpdate_StopsThere) {
    struct Case {
        bool complete;
        std::vector<float> tail; // the last values seen
    };
    const Case cases[] = {{false, {0.5f}}, {true, {0.5f, 1.0f}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.complete);
        std::vector<float> seen;
        size_t returned = 0;
        Calls calls;
        Tween self;
        // Big enough captures to live on the heap, so releasing the setter under its own feet shows.
        self = calls.Watch(DOFloat(0, 1, 1.0f, [&seen, &self, &c, &returned](float v) {
                               seen.push_back(v);
                               if (seen.size() == 30) self.Kill(c.complete);
                               ++returned;
                           }).SetEase(Ease::Linear));
        engine.RunFrames(60);
        ASSERT_EQ(seen.size(), 29 + c.tail.size());
        EXPECT_EQ(returned, seen.size());
        for (size_t i = 0; i < c.tail.size(); ++i) EXPECT_NEAR(seen[29 + i], c.tail[i], 1e-5f);
        EXPECT_EQ(calls.order, c.complete ? "CK" : "K");
    }
}

// The killing tween sits between five moves and five scales, so KillAll hits tweens on both sides
// of the one being advanced. Unlike Kill, it runs neither OnComplete nor OnKill, and the scales
// that were still to come must not be advanced.
TEST_F(TweenTest, KillAll_FromACallback_DropsEverythingSilently) {
    Calls calls;
    for (int i = 0; i < 5; ++i) calls.Watch(DOLocalMove(t, {1, 0, 0}, 1.0f));
    DOFloat(0, 1, 1.0f, [&](float) { engine.tweens().KillAll(); });
    for (int i = 0; i < 5; ++i) calls.Watch(DOScale(t, 2.0f, 1.0f));
    engine.RunFrames(2);
    EXPECT_EQ(engine.tweens().Count(), 0);
    EXPECT_EQ(calls.order, "");
    EXPECT_EQ(t->localScale(), glm::vec3(1.0f)) << "dropped before their turn";
}

TEST_F(TweenTest, OnKill_OfADestroyedObjectsTween_RunsWhileTheObjectStillExists) {
    std::string seen;
    // Reads the name through the object pointer inside the callback, so the string is only filled
    // if OnKill ran, and only correct if the object was still alive then.
    DOMove(t, {1, 0, 0}, 1.0f).OnKill([this, &seen] { seen = go->Name(); });
    Destroy(go);
    engine.RunFrames(1);
    EXPECT_EQ(seen, "Box") << "under ASan a late OnKill reads freed memory";
}
