#include <vector>

#include <gtest/gtest.h>

#include "engine/input/Screen.h"
#include "game/grid/InputController.h"
#include "game/grid/InputMgr.h"
#include "tests/support/EngineFixture.h"

using namespace game;

namespace {

// A 1080-pixel-wide screen: the swipe threshold is 54 pixels.
class InputControllerTest : public testsupport::EngineTest {
protected:
    InputControllerTest() {
        headless->SetScreenSize({1080, 1920});
        eng::GameObject* input = eng::GameObject::Create("Input");
        controller = input->AddComponent<InputController>();
        input->AddComponent<InputMgr>();
        token = InputMgr::SubscribeOnMove([this](Direction d) { seen.push_back(d); });
        Frames(1); // Start opens the gate
    }
    ~InputControllerTest() override { InputMgr::UnsubscribeOnMove(token); }

    // Press at the centre, move by `delta` on the next frame, hold one more frame, release.
    void Drag(glm::vec2 delta, int offset = 0) {
        const glm::vec2 from{500, 900};
        headless->PointerDown(from, offset);
        headless->PointerMove(from + delta, offset + 1);
        headless->PointerUp(from + delta, offset + 2);
    }

    InputController* controller = nullptr;
    int token = 0;
    std::vector<Direction> seen;
};

TEST_F(InputControllerTest, SwipeNeedsMoreThanFivePercentOfTheWidthAndTiesGoVertical) {
    struct Case {
        glm::vec2 delta;
        std::vector<Direction> expected;
    };
    // The threshold must be exceeded: 54 gives nothing, 55 does. It applies to the whole distance,
    // as (-40, 40) is about 56.6 long and counts although neither part reaches 54. Sideways needs
    // the strictly larger part, hence Left at -41 against 40.
    const Case cases[] = {
        {{54, 0}, {}},
        {{55, 0}, {Direction::Right}},
        {{-55, 0}, {Direction::Left}},
        {{0, 60}, {Direction::Up}},
        {{0, -60}, {Direction::Down}},
        {{-40, 40}, {Direction::Up}},
        {{-41, 40}, {Direction::Left}},
        {{40, -40}, {Direction::Down}},
    };
    EXPECT_FLOAT_EQ(controller->fingerActionSensitivity, 54.0f);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.delta.x << "," << c.delta.y);
        seen.clear();
        Drag(c.delta);
        // A drag spans three frames, so four play it to the end and let the release reset the
        // state for the next case.
        Frames(4);
        EXPECT_EQ(seen, c.expected);
        EXPECT_EQ(controller->fingerTouchState, controller->FINGER_STATE_NULL);
    }
}

TEST_F(InputControllerTest, OnePressGivesOneSwipeUntilReleased) {
    const glm::vec2 from{500, 900};
    headless->PointerDown(from, 0);
    headless->PointerMove(from + glm::vec2(100, 0), 1);
    headless->PointerMove(from + glm::vec2(300, 0), 2);
    headless->PointerMove(from + glm::vec2(300, 300), 3);
    Frames(4);
    EXPECT_EQ(seen, (std::vector<Direction>{Direction::Right}));
    EXPECT_EQ(controller->fingerTouchState, controller->FINGER_STATE_ADD);
    // The release comes one frame before the new press; the controller needs to see it to accept
    // another swipe.
    headless->PointerUp(from, 0);
    Drag({0, 100}, 1);
    Frames(5);
    EXPECT_EQ(seen, (std::vector<Direction>{Direction::Right, Direction::Up}));
}

TEST_F(InputControllerTest, ClosedGateHidesPressesAndLeavesTheStateAsItWas) {
    InputController::CanMove = false;
    Drag({100, 0});
    Frames(4);
    EXPECT_TRUE(seen.empty()) << "a press begun while the gate is closed is not seen";

    InputController::CanMove = true;
    const glm::vec2 from{500, 900};
    headless->PointerDown(from, 0);
    headless->PointerMove(from + glm::vec2(100, 0), 1);
    Frames(2);
    ASSERT_EQ(seen.size(), 1u);
    InputController::CanMove = false;
    headless->PointerUp(from, 0); // released while closed: the detector is not re-armed
    Frames(1);
    InputController::CanMove = true;
    EXPECT_EQ(controller->fingerTouchState, controller->FINGER_STATE_ADD);
    Drag({100, 0});
    Frames(4);
    EXPECT_EQ(seen.size(), 1u) << "the next press only re-arms";
    Drag({100, 0});
    Frames(4);
    EXPECT_EQ(seen.size(), 2u);
}

TEST_F(InputControllerTest, ArrowKeysInOrderUpDownLeftRightFirstOneWins) {
    // The right arrow is listed first, yet Up is reported: the controller's own order of checks
    // decides, and one frame gives one direction.
    headless->Frame(0).keysPressed = {eng::KeyCode::RightArrow, eng::KeyCode::UpArrow};
    headless->PressKey(eng::KeyCode::LeftArrow, 2);
    Frames(4);
    EXPECT_EQ(seen, (std::vector<Direction>{Direction::Up, Direction::Left}));
    InputController::CanMove = false;
    headless->PressKey(eng::KeyCode::DownArrow);
    Frames(2);
    EXPECT_EQ(seen.size(), 2u);
}

TEST(InputMgr, TouchMoveWithoutSubscribersDoesNothingAndUnsubscribeStopsDelivery) {
    EXPECT_FALSE(InputMgr::HasOnMoveSubscribers());
    InputMgr::TouchMove(Direction::Up);
    int calls = 0;
    int token = InputMgr::SubscribeOnMove([&](Direction) { ++calls; });
    InputMgr::TouchMove(Direction::Up);
    InputMgr::UnsubscribeOnMove(token);
    InputMgr::TouchMove(Direction::Up);
    EXPECT_EQ(calls, 1);
}

TEST(InputMgr, HandlerUnsubscribingDuringDeliveryDoesNotDisturbIt) {
    int a = 0, b = 0;
    // Declared ahead of the first handler, which captures it by reference; its value is known only
    // once the second handler has been subscribed.
    int tokenB = 0;
    int tokenA = InputMgr::SubscribeOnMove([&](Direction) {
        ++a;
        InputMgr::UnsubscribeOnMove(tokenB);
    });
    tokenB = InputMgr::SubscribeOnMove([&](Direction) { ++b; });
    InputMgr::TouchMove(Direction::Left);
    InputMgr::TouchMove(Direction::Left);
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 1) << "the first delivery keeps the list it started with";
    InputMgr::UnsubscribeOnMove(tokenA);
}

} // namespace
