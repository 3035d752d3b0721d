#include <vector>

#include <gtest/gtest.h>

#include "game/grid/InputController.h"
#include "game/grid/InputMgr.h"
#include "tests/support/EngineFixture.h"

namespace {

using eng::KeyCode;
using game::Direction;
using game::InputController;
using game::InputMgr;

class InputMgrKeysTest : public testsupport::EngineTest {
protected:
    InputMgrKeysTest() {
        eng::GameObject::Create("Input")->AddComponent<InputMgr>();
        token = InputMgr::SubscribeOnMove([this](Direction d) { seen.push_back(d); });
        // CanMove is static and would carry over into other tests, so the destructor switches it
        // off again.
        InputController::CanMove = true;
    }
    ~InputMgrKeysTest() override {
        InputMgr::UnsubscribeOnMove(token);
        InputController::CanMove = false;
    }

    int token = 0;
    std::vector<Direction> seen;
};

TEST_F(InputMgrKeysTest, WasdSwipesAsTheArrowsDo_OneDirectionPerFrameInTheSameOrder) {
    struct Case {
        std::vector<KeyCode> keys;
        std::vector<Direction> expected;
    };
    const Case cases[] = {
        {{KeyCode::W}, {Direction::Up}},
        {{KeyCode::S}, {Direction::Down}},
        {{KeyCode::A}, {Direction::Left}},
        {{KeyCode::D}, {Direction::Right}},
        {{KeyCode::D, KeyCode::W}, {Direction::Up}},
        {{KeyCode::LeftArrow, KeyCode::S}, {Direction::Down}},
        {{KeyCode::UpArrow, KeyCode::W}, {Direction::Up}}, // both at once is still one swipe
        {{KeyCode::R}, {}},
    };
    for (const Case& c : cases) {
        seen.clear();
        headless->Frame(0).keysPressed = c.keys;
        headless->Frame(1).keysReleased = c.keys;
        Frames(2);
        EXPECT_EQ(seen, c.expected) << static_cast<int>(c.keys.front());
    }
}

} // namespace
