#pragma once

#include "engine/core/Component.h"

namespace game {

// Turns a press-and-drag of the primary pointer into one swipe direction per press. The swipe
// fires while the finger is still down, once it has travelled far enough; lifting only re-arms.
class InputController : public eng::Component {
    ENG_COMPONENT(InputController)

public:
    // The global input gate: menus, hint playback and pushed blocks close it.
    static inline bool CanMove = false;

    InputController();
    void Start() override;
    void Update(float dt) override;

    float fingerActionSensitivity = 0.0f;
    float fingerBeginX = 0.0f;
    float fingerBeginY = 0.0f;
    float fingerCurrentX = 0.0f;
    float fingerCurrentY = 0.0f;
    float fingerSegmentX = 0.0f;
    float fingerSegmentY = 0.0f;
    int fingerTouchState = 0;
    int FINGER_STATE_NULL = 0;
    int FINGER_STATE_TOUCH = 0;
    int FINGER_STATE_ADD = 0;

private:
    void toAddFingerAction();
};

} // namespace game
