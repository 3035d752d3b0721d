#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/routine/RoutineRegistry.h"
#include "tests/support/EngineFixture.h"

using namespace eng;

namespace {

class Sequencer : public Component {
    ENG_COMPONENT(Sequencer)
public:
    std::vector<int> frames; // frame numbers at which each step ran

    Routine WaitTwice(float seconds) {
        frames.push_back(Time::frameCount());
        co_await WaitForSeconds{seconds};
        frames.push_back(Time::frameCount());
        co_await WaitForSeconds{seconds};
        frames.push_back(Time::frameCount());
    }
    Routine Realtime(float seconds) {
        co_await WaitForSecondsRealtime{seconds};
        frames.push_back(Time::frameCount());
    }
    Routine EveryFrame(int n) {
        for (int i = 0; i < n; ++i) {
            co_await NextFrame{};
            frames.push_back(Time::frameCount());
        }
    }
    Routine Inner() {
        co_await WaitForSeconds{0.5f};
        frames.push_back(Time::frameCount());
    }
    Routine Outer() {
        co_await Inner();
        frames.push_back(-1);
        co_await Inner();
    }
    Routine Failing() {
        co_await NextFrame{};
        throw std::runtime_error("boom");
    }
    Routine FailingOuter() {
        co_await Failing();
        frames.push_back(-1); // never: a failure ends the whole sequence
    }
    Routine WalkIn() {
        frames.push_back(Time::frameCount());
        co_return;
    }
};

class RoutineTest : public testsupport::EngineTest {
protected:
    Sequencer* seq = GameObject::Create("S")->AddComponent<Sequencer>();
};

TEST_F(RoutineTest, WaitForSecondsResumesOnTheExactFrame) {
    seq->StartRoutine(seq->WaitTwice(1.0f));
    EXPECT_EQ(seq->frames, (std::vector<int>{0})) << "runs at once up to its first wait";
    Frames(59);
    EXPECT_EQ(seq->frames.size(), 1u);
    Frames(1);
    EXPECT_EQ(seq->frames, (std::vector<int>{0, 60}));
    Frames(60);
    EXPECT_EQ(seq->frames, (std::vector<int>{0, 60, 120}));
    // Finished routines have to leave the engine's count, not just stop running.
    EXPECT_EQ(engine->routines().Count(), 0);
}

TEST_F(RoutineTest, RealtimeWaitIgnoresTimeScaleGameWaitDoesNot) {
    Time::SetTimeScale(0.0f);
    seq->StartRoutine(seq->Realtime(0.5f));
    seq->StartRoutine(seq->WaitTwice(0.5f));
    // With time scale 0 the game clock stands still: WaitTwice adds its 0 at the start and gets no
    // further, while the realtime wait of 0.5 s ends at frame 30.
    Frames(30);
    EXPECT_EQ(seq->frames, (std::vector<int>{0, 30}));
}

TEST_F(RoutineTest, NextFrameNeverResumesInTheFrameItSuspended) {
    seq->StartRoutine(seq->EveryFrame(3));
    Frames(3);
    EXPECT_EQ(seq->frames, (std::vector<int>{1, 2, 3}));
}

TEST_F(RoutineTest, NestedRoutineRunsToItsEndInsideTheOuter) {
    seq->StartRoutine(seq->Outer());
    // The first Inner ends at frame 30, and Outer goes on in that same frame: it adds -1 and
    // starts the second Inner, whose 30 frames therefore end at 60 and not 61.
    Frames(30);
    EXPECT_EQ(seq->frames, (std::vector<int>{30, -1}));
    Frames(30);
    EXPECT_EQ(seq->frames, (std::vector<int>{30, -1, 60}));
}

TEST_F(RoutineTest, StopsWhenStoppedDestroyedOrDeactivated) {
    RoutineHandle h = seq->StartRoutine(seq->WaitTwice(0.1f));
    EXPECT_TRUE(h.IsRunning());
    h.Stop();
    EXPECT_FALSE(h.IsRunning());
    // Both waits of 0.1 s would take 12 frames together, so 20 frames would show a routine that
    // survived Stop.
    Frames(20);
    EXPECT_EQ(seq->frames.size(), 1u);

    seq->frames.clear();
    seq->StartRoutine(seq->EveryFrame(100));
    // Twenty frames have passed already, so the routine's first entry is 21. Activating the object
    // again must not revive it, or the next three frames would add more.
    Frames(1);
    seq->gameObject()->SetActive(false);
    seq->gameObject()->SetActive(true);
    Frames(3);
    EXPECT_EQ(seq->frames, (std::vector<int>{21})) << "deactivation ends the object's routines";

    RoutineHandle again = seq->StartRoutine(seq->EveryFrame(100));
    Destroy(seq->gameObject());
    Frames(2);
    EXPECT_FALSE(again.IsRunning());
    EXPECT_EQ(engine->routines().Count(), 0);
}

TEST_F(RoutineTest, InactiveObjectCannotStartRoutines) {
    seq->gameObject()->SetActive(false);
    // The list stays empty because not even the part before the first wait runs on an inactive
    // object.
    RoutineHandle h = seq->StartRoutine(seq->WaitTwice(0.1f));
    EXPECT_FALSE(h.IsRunning());
    EXPECT_TRUE(seq->frames.empty());
}

TEST_F(RoutineTest, FailureEndsTheWholeSequenceAndIsLogged) {
    LogCapture log;
    RoutineHandle h = seq->StartRoutine(seq->FailingOuter());
    Frames(2);
    EXPECT_FALSE(h.IsRunning());
    EXPECT_TRUE(seq->frames.empty());
    EXPECT_EQ(log.Count("routine failed: boom"), 1);
}

TEST_F(RoutineTest, StartsByRegisteredName) {
    RoutineRegistry::Register<Sequencer>("WalkIn", &Sequencer::WalkIn);
    LogCapture log;
    EXPECT_FALSE(seq->StartRoutine("Nope").IsRunning());
    EXPECT_EQ(log.Count("no routine 'Nope' on Sequencer"), 1);
    seq->StartRoutine("WalkIn");
    EXPECT_EQ(seq->frames, (std::vector<int>{0}));
}

} // namespace
