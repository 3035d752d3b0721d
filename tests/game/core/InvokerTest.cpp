#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "engine/core/Time.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "game/core/Invoker.h"

using game::Invoker;

namespace {

// 60 frames a second, fixed.
int Frames(double seconds) { return static_cast<int>(std::lround(seconds * 60.0)); }

class InvokerTest : public ::testing::Test {
protected:
    eng::Engine engine{std::make_unique<eng::HeadlessPlatform>()};
    int calls = 0;
    // Captures this, so it may be called only while the fixture lives.
    std::function<void()> count = [this] { ++calls; };
};

TEST_F(InvokerTest, NoPositiveDelay_RunsAtOnceOnce_AndReturnsMinusOne) {
    struct Case {
        const char* name;
        bool repeat;
        float delay;
    };
    for (const Case& c :
         {Case{"once, zero", false, 0.0f}, Case{"repeating, zero", true, 0.0f}, Case{"once, negative", false, -1.0f}}) {
        SCOPED_TRACE(c.name);
        calls = 0;
        int id = c.repeat ? Invoker::Instance()->InvokeRepeating(count, c.delay)
                          : Invoker::Instance()->Invoke(count, c.delay);
        EXPECT_EQ(id, -1);
        EXPECT_EQ(calls, 1);
        engine.RunFrames(Frames(1.0));
        EXPECT_EQ(calls, 1);
    }
}

TEST_F(InvokerTest, Invoke_RunsOnceAfterTheDelay_ThenForgetsItsId) {
    Invoker* invoker = Invoker::Instance();
    int id = invoker->Invoke(count, 1.5f);
    EXPECT_GE(id, 0);
    EXPECT_TRUE(invoker->IsScheduled(id));
    // Frames(1.5) is 90: after 89 frames the call is still pending, and the 90th runs it.
    engine.RunFrames(Frames(1.5) - 1);
    EXPECT_EQ(calls, 0);
    engine.RunFrames(1);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(invoker->IsScheduled(id));
    engine.RunFrames(Frames(3.0));
    EXPECT_EQ(calls, 1);
}

TEST_F(InvokerTest, CancelInvoke_BeforeTheCall_PreventsIt_UnknownIdsAreIgnored) {
    Invoker* invoker = Invoker::Instance();
    int id = invoker->Invoke(count, 1.5f);
    engine.RunFrames(Frames(1.0));
    invoker->CancelInvoke(id);
    // A second cancel and the -1 returned for immediate calls must both be harmless.
    invoker->CancelInvoke(id);
    invoker->CancelInvoke(-1);
    EXPECT_FALSE(invoker->IsScheduled(id));
    // With the 60 frames before the cancel this makes 180, well past the due frame 90.
    engine.RunFrames(Frames(2.0));
    EXPECT_EQ(calls, 0);
}

TEST_F(InvokerTest, InvokeRepeating_RunsEveryIntervalUntilCancelled) {
    std::vector<int> callFrames;
    Invoker* invoker = Invoker::Instance();
    int id = invoker->InvokeRepeating([&] { callFrames.push_back(eng::Time::frameCount()); }, 2.0f);
    // No frame has run since scheduling, so the calls are expected at start + 120, + 240 and +
    // 360, with no drift between them.
    const int start = eng::Time::frameCount();
    engine.RunFrames(Frames(6.0));
    EXPECT_EQ(callFrames, (std::vector<int>{start + Frames(2.0), start + Frames(4.0), start + Frames(6.0)}));
    EXPECT_TRUE(invoker->IsScheduled(id));
    invoker->CancelInvoke(id);
    engine.RunFrames(Frames(4.0));
    EXPECT_EQ(callFrames.size(), 3u);
}

TEST_F(InvokerTest, CallbackCancellingItself_StopsTheRepetition) {
    Invoker* invoker = Invoker::Instance();
    int id = 0;
    // The lambda takes id by reference because its value is known only when InvokeRepeating
    // returns. The first call comes 30 frames later, when id is already set.
    id = invoker->InvokeRepeating(
        [&] {
            ++calls;
            Invoker::Instance()->CancelInvoke(id);
        },
        0.5f);
    // 180 frames would hold six calls at this interval, but the first one cancels the rest.
    engine.RunFrames(Frames(3.0));
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(invoker->IsScheduled(id));
}

TEST_F(InvokerTest, CancelAllAndDestroyingTheInvoker_StopEveryScheduledCall) {
    Invoker* invoker = Invoker::Instance();
    int a = invoker->Invoke(count, 1.0f);
    int b = invoker->InvokeRepeating(count, 0.5f);
    invoker->CancelAllInvokes();
    EXPECT_FALSE(invoker->IsScheduled(a));
    EXPECT_FALSE(invoker->IsScheduled(b));
    engine.RunFrames(Frames(2.0));
    EXPECT_EQ(calls, 0);

    // The invoker still accepts work after CancelAllInvokes. This call must end with the object
    // that carries the invoker.
    invoker->InvokeRepeating(count, 0.5f);
    // The Ref turns false once its target is destroyed, whereas the raw pointer must not be used
    // after that.
    eng::Ref<Invoker> ref(invoker);
    eng::Destroy(invoker->gameObject());
    engine.RunFrames(Frames(2.0));
    EXPECT_FALSE(ref);
    EXPECT_EQ(calls, 0);
}

TEST_F(InvokerTest, Ids_StayUniqueWhenTheGeneratorRepeatsANumber) {
    Invoker* invoker = Invoker::Instance();
    // Seeding with the same number before both calls makes the generator repeat itself, so the
    // second Invoke first meets an id that is still in use and has to settle on another.
    eng::Random::InitState(1234);
    int first = invoker->Invoke(count, 1.0f);
    eng::Random::InitState(1234);
    int second = invoker->Invoke(count, 1.0f);
    EXPECT_NE(first, second);
    EXPECT_GE(second, 0);
    EXPECT_TRUE(invoker->IsScheduled(first));
    EXPECT_TRUE(invoker->IsScheduled(second));
}

} // namespace
