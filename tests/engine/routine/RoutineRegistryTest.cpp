#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/routine/RoutineRegistry.h"
#include "tests/support/EngineFixture.h"

using namespace eng;

namespace {

class Walker : public Component {
    ENG_COMPONENT(Walker)
public:
    std::vector<float> walks; // the durations the float form was started with
    int plainWalks = 0;
    int arrivedAt = -1; // frame the timed walk ended

    Routine WalkIn(float duration) {
        // Recorded before the first wait, so a test sees the argument as soon as StartRoutine
        // returns.
        walks.push_back(duration);
        co_await WaitForSeconds{duration};
        arrivedAt = Time::frameCount();
    }
    Routine Wave() {
        ++plainWalks;
        co_return;
    }
};

class RoutineRegistryTest : public testsupport::EngineTest {
protected:
    RoutineRegistryTest() {
        RoutineRegistry::Register<Walker>("WalkIn", &Walker::WalkIn);
        RoutineRegistry::Register<Walker>("Wave", &Walker::Wave);
        walker = GameObject::Create("Walker")->AddComponent<Walker>();
    }
    Walker* walker = nullptr;
};

TEST_F(RoutineRegistryTest, FloatForm_StartsWithItsArgumentAndWaitsIt) {
    const int start = Time::frameCount();
    RoutineHandle walk = walker->StartRoutine("WalkIn", 0.5f);
    EXPECT_TRUE(walk.IsRunning());
    EXPECT_EQ(walker->walks, std::vector<float>{0.5f});
    // Half a second is 30 frames, so the walk is still waiting after 29 and ends on the next.
    Frames(29);
    EXPECT_EQ(walker->arrivedAt, -1);
    Frames(1);
    EXPECT_EQ(walker->arrivedAt - start, 30);
}

TEST_F(RoutineRegistryTest, Forms_AreLookedUpApartAndAMissOnlyLogs) {
    LogCapture log;
    // The two forms have separate entries: a name found under the other form is a miss, which
    // gives a handle that is not running and logs a line.
    EXPECT_FALSE(walker->StartRoutine("WalkIn").IsRunning()) << "registered with a float only";
    EXPECT_EQ(log.Count("no routine 'WalkIn' on Walker"), 1);
    EXPECT_FALSE(walker->StartRoutine("Wave", 1.0f).IsRunning()) << "registered without arguments only";
    EXPECT_EQ(log.Count("no routine 'Wave(float)' on Walker"), 1);
    EXPECT_EQ(walker->plainWalks, 0);
    EXPECT_TRUE(walker->walks.empty());

    // Wave has no wait, so it runs to its end inside this call and needs no frame.
    walker->StartRoutine("Wave");
    EXPECT_EQ(walker->plainWalks, 1);
}

} // namespace
