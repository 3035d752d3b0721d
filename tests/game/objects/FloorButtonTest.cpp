#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Log.h"
#include "engine/data/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "game/objects/FloorButton.h"
#include "game/objects/LockedDoor.h"
#include "tests/game/grid/GridStandIns.h"
#include "tests/game/grid/PlayerFixture.h"
#include "tests/game/objects/ObjectTestSupport.h"

using namespace game;
using testsupport::LevelSketch;

namespace {

class FloorButtonTest : public testsupport::PlayerTest {
protected:
    void SetUp() override {
        PlayerTest::SetUp();
        room.Letter('U', [this](eng::GameObject& o) {
            auto* made = o.AddComponent<FloorButton>();
            made->InteractableType = InteractableType::FloorButton;
            made->playerState = PlayerState::Alive;
            // The renderer is on a child, and only the child is given to the button. The button
            // has to find mySpriteRenderer from it, which Shown relies on.
            eng::GameObject* look = eng::GameObject::Create("Visual", o.transform());
            look->AddComponent<eng::SpriteRenderer>();
            made->visual = look;
            // The button uses the fixture's own sprites, so a test can tell which one is shown by
            // comparing addresses.
            made->switchOn = &on;
            made->switchOff = &off;
            return made;
        });
        room.Letter('D', [](eng::GameObject& o) {
            auto* made = o.AddComponent<LockedDoor>();
            // Starts locked, so the first toggle opens the door.
            made->_isLocked = true;
            made->door = eng::GameObject::Create("Door", o.transform());
            return made;
        });
        room.Letter('F', testsupport::FenceAt());
    }

    // Links the button to the door before the room collects its objects.
    void BuildLinked() {
        room.Build();
        button = static_cast<FloorButton*>(room.Find('U'));
        door = static_cast<LockedDoor*>(room.Find('D'));
        button->myLockedObject = door->gameObject();
    }

    const eng::Sprite* Shown() const { return button->mySpriteRenderer->sprite.Get(); }

    eng::Sprite on{"button/on", "", glm::ivec2(16), false};
    eng::Sprite off{"button/off", "", glm::ivec2(16), false};
    FloorButton* button = nullptr;
    LockedDoor* door = nullptr;
};

TEST_F(FloorButtonTest, TwoHits_ToggleTheDoorTwiceBackToWhereItStarted) {
    room.Floor({"UD"});
    BuildLinked();
    EXPECT_EQ(Shown(), &on) << "the sprite of the scene state";
    // The counters are created after the build, so they count just the two hits that follow.
    testsupport::TurnCounter turns;
    testsupport::LockChangeCounter locks;

    // The first hit takes button and door to triggered, "off" sprite, unlocked and Alive. The
    // second brings each of them back, with the door at Stop again.
    button->Interact({1.0f, 0.0f}, nullptr);
    EXPECT_TRUE(button->isTriggered);
    EXPECT_EQ(Shown(), &off);
    EXPECT_FALSE(door->_isLocked);
    EXPECT_EQ(door->PlayerState(), PlayerState::Alive);

    button->Interact({1.0f, 0.0f}, nullptr);
    EXPECT_FALSE(button->isTriggered);
    EXPECT_EQ(Shown(), &on);
    EXPECT_TRUE(door->_isLocked);
    EXPECT_EQ(door->PlayerState(), PlayerState::Stop);
    EXPECT_EQ(locks.count(), 2);
    EXPECT_EQ(turns.count(), 2) << "the base hit reaction runs on every hit";
}

TEST_F(FloorButtonTest, LinkWithoutALock_LogsOneLineAndStillFlips) {
    struct Case {
        const char* what;
        bool linkPlainObject;
        const char* named;
    };
    const std::vector<Case> cases = {
        {"linked to an object without a lock", true, "Crate has nothing to lock"},
        {"linked to nothing", false, "no linked object has nothing to lock"},
    };
    room.Floor({"UD"});
    BuildLinked();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        button->myLockedObject = c.linkPlainObject ? eng::GameObject::Create("Crate") : nullptr;
        // Both cases use the same button, so its state carries over: false becomes true in the
        // first and true becomes false in the second. The test therefore compares with the value
        // before the hit.
        const bool before = button->isTriggered;
        testsupport::TurnCounter turns;
        eng::LogCapture log;

        button->Interact({1.0f, 0.0f}, nullptr);
        // One line has to name both ends of the link, the object without a lock and the button
        // itself.
        EXPECT_EQ(log.Count("nothing to lock"), 1);
        EXPECT_TRUE(log.Contains(c.named));
        EXPECT_TRUE(log.Contains(button->gameObject()->Name()));
        EXPECT_NE(button->isTriggered, before);
        EXPECT_EQ(turns.count(), 1);
    }
}

struct RestartCase {
    const char* name;
    const char* row;
    bool restarts;
};
// Test listings show the case by its name.
void PrintTo(const RestartCase& c, std::ostream* os) { *os << c.name; }

// Takes the room and the links from FloorButtonTest and adds the parameter, so the letters mean
// the same here.
class FloorButtonRestartTest : public FloorButtonTest, public ::testing::WithParamInterface<RestartCase> {};

TEST_P(FloorButtonRestartTest, LockToggledOnTheWay_RestartsTheMoveUnlessItEndedAgainstAStop) {
    const RestartCase& c = GetParam();
    // The door stands in the upper row, away from the figure's path along y = 0. The figure starts
    // at x = 0 and crosses the button at x = 1.
    room.Floor({"D   ", c.row});
    BuildLinked();
    Spawn(0, 0);
    // Has to start false, or the later check could not tell that passing the button set it.
    ASSERT_FALSE(player->canUpdatePlayerMovementState);

    Swipe(Direction::Right);
    Seconds(4.0f);
    EXPECT_FALSE(door->_isLocked) << "passing over the button opened the door";
    // Both cases end on the same cell, so the position cannot tell them apart. A restarted move
    // counts as another swipe, giving 2 instead of 1, and it uses up the flag.
    EXPECT_EQ(player->amountOfSwipes(), c.restarts ? 2 : 1);
    EXPECT_EQ(player->canUpdatePlayerMovementState, !c.restarts) << "a stop keeps the flag for a later move";
    EXPECT_EQ(Position(), room.Center(2, 0));
}

// The rows differ only at x = 3, a fence or a wall. The case names become part of the test names,
// where GoogleTest allows only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(LastStep, FloorButtonRestartTest,
                         ::testing::Values(RestartCase{"StuckInAFence", ".U.F", true},
                                           RestartCase{"AgainstAWall", ".U.#", false}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

} // namespace
