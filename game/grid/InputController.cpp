#include "game/grid/InputController.h"

#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "game/grid/InputMgr.h"

namespace game {

namespace {
constexpr float kSwipeShareOfWidth = 0.05f;
}

InputController::InputController()
    : fingerActionSensitivity(kSwipeShareOfWidth * static_cast<float>(eng::Screen::width())),
      FINGER_STATE_TOUCH(1),
      FINGER_STATE_ADD(2) {}

void InputController::Start() {
    // Worked out again because the screen width may differ from the one at construction. On a
    // screen 1080 wide a drag has to be longer than 54.
    fingerActionSensitivity = kSwipeShareOfWidth * static_cast<float>(eng::Screen::width());
    CanMove = true;
    fingerTouchState = FINGER_STATE_NULL;
    fingerBeginX = fingerBeginY = 0.0f;
    fingerCurrentX = fingerCurrentY = 0.0f;
    fingerSegmentX = fingerSegmentY = 0.0f;
}

void InputController::Update(float) {
    if (!CanMove) return;
    const glm::vec3 pointer = eng::Input::mousePosition();
    if (eng::Input::GetMouseButtonDown(0) && fingerTouchState == FINGER_STATE_NULL) {
        fingerTouchState = FINGER_STATE_TOUCH;
        fingerBeginX = pointer.x;
        fingerBeginY = pointer.y;
    }
    if (fingerTouchState == FINGER_STATE_TOUCH) {
        fingerCurrentX = pointer.x;
        fingerCurrentY = pointer.y;
        fingerSegmentX = fingerCurrentX - fingerBeginX;
        fingerSegmentY = fingerCurrentY - fingerBeginY;
    }
    if (fingerTouchState == FINGER_STATE_TOUCH) {
        const float lengthSquared = fingerSegmentX * fingerSegmentX + fingerSegmentY * fingerSegmentY;
        if (lengthSquared > fingerActionSensitivity * fingerActionSensitivity) toAddFingerAction();
    }
    if (eng::Input::GetMouseButtonUp(0)) fingerTouchState = FINGER_STATE_NULL;
}

void InputController::toAddFingerAction() {
    fingerTouchState = FINGER_STATE_ADD;
    Direction direction;
    if (std::abs(fingerSegmentX) > std::abs(fingerSegmentY)) {
        fingerSegmentY = 0.0f;
        direction = fingerSegmentX > 0.0f   ? Direction::Right
                    : fingerSegmentX < 0.0f ? Direction::Left
                                            : Direction::Down;
    } else {
        // Ties go vertical.
        fingerSegmentX = 0.0f;
        direction = fingerSegmentY > 0.0f ? Direction::Up : Direction::Down;
    }
    InputMgr::TouchMove(direction);
}

} // namespace game
