#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/routine/Routine.h"

namespace demo {

// Says its message every `interval` seconds of game time: shows routines at work.
class DemoBeacon : public eng::Component {
    ENG_COMPONENT(DemoBeacon)

public:
    void Reflect(eng::FieldVisitor& f) override;
    void Start() override;

    std::string message = "beep";
    float interval = 1.0f;
    int times = 3;

private:
    eng::Routine Blink();
};

} // namespace demo
