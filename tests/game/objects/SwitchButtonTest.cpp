/*
 * Runs one switch through three scene setups and checks its state, sprite and events after
 * initialization and after each of two hits. The letter's factory wires tallies to the switch's
 * events while the room is built, and the first collection then fires the event of the starting
 * state. The hits are compared with the tallies read just before them, so that first firing does
 * not disturb the counts.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include <glm/glm.hpp>

#include "engine/data/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "game/objects/SwitchButton.h"
#include "tests/game/grid/PlayerFixture.h"
#include "tests/game/objects/ObjectTestSupport.h"

using namespace game;
using testsupport::EventTally;

namespace {

struct SwitchCase {
    const char* name;
    bool startsOn;
    bool withLockEvent;
};
// Test listings show the case by its name.
void PrintTo(const SwitchCase& c, std::ostream* os) { *os << c.name; }

class SwitchButtonTest : public testsupport::PlayerTest, public ::testing::WithParamInterface<SwitchCase> {
protected:
    eng::Sprite on{"switch/on", "", glm::ivec2(16), false};
    eng::Sprite off{"switch/off", "", glm::ivec2(16), false};
};

// The events are counted from the registry's first collection on, which fires the scene
// state's event.
TEST_P(SwitchButtonTest, EveryHitFlipsAndFiresTheNewStatesEvent) {
    const SwitchCase& c = GetParam();
    // Filled in by the factory during Build, which captures them by reference; locked stays null
    // when the case has no lock event.
    EventTally* unlocked = nullptr;
    EventTally* locked = nullptr;
    room.Floor({"S"}).Letter('S', [&](eng::GameObject& o) {
        o.AddComponent<eng::SpriteRenderer>();
        auto* made = o.AddComponent<SwitchButton>();
        made->switchOn = &on;
        made->switchOff = &off;
        // Set before the room collects the switch, because initialization reads it to choose the
        // sprite and the event.
        made->_isTriggered = c.startsOn;
        unlocked = &EventTally::On(made->_unlockEvent, "Unlocked");
        if (c.withLockEvent) locked = &EventTally::On(made->_lockEvent, "Locked");
        return made;
    });
    room.Build();
    auto& button = *static_cast<SwitchButton*>(room.Find('S'));
    auto lockCount = [&] { return locked ? locked->count : 0; };
    auto shown = [&] { return button.mySpriteRenderer->sprite.Get(); };

    EXPECT_EQ(unlocked->count, c.startsOn ? 1 : 0) << "initialization fires the scene state's event once";
    EXPECT_EQ(lockCount(), !c.startsOn && c.withLockEvent ? 1 : 0);
    // The sprites are crossed: the triggered state shows switchOff, the other one switchOn.
    EXPECT_EQ(shown(), c.startsOn ? &off : &on);

    // Made after Build, so the turns counted come from the hits alone.
    testsupport::TurnCounter turns;
    for (int hit = 1; hit <= 2; ++hit) {
        SCOPED_TRACE(hit);
        const int unlockedBefore = unlocked->count;
        const int lockedBefore = lockCount();
        button.Interact({0.0f, 1.0f}, nullptr);
        const bool nowOn = button._isTriggered;
        // Odd hits leave the opposite of the starting state, even hits restore it. With startsOn
        // true, hit 1 gives true != true, so off; hit 2 gives true != false, so on.
        EXPECT_EQ(nowOn, c.startsOn != (hit % 2 == 1));
        EXPECT_EQ(unlocked->count - unlockedBefore, nowOn ? 1 : 0);
        EXPECT_EQ(lockCount() - lockedBefore, !nowOn && c.withLockEvent ? 1 : 0);
        EXPECT_EQ(shown(), nowOn ? &off : &on);
        EXPECT_EQ(turns.count(), hit);
    }
}

// The last case leaves the lock event empty, so the second hit switches it off with nothing wired
// to call.
INSTANTIATE_TEST_SUITE_P(SceneStates, SwitchButtonTest,
                         ::testing::Values(SwitchCase{"StartsOn", true, true}, SwitchCase{"StartsOff", false, true},
                                           SwitchCase{"StartsOffWithoutLockEvent", false, false}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

} // namespace
