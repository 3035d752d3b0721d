/*
 * Starts one routine that waits before it speaks, so with the defaults the lines come about 1, 2
 * and 3 seconds after Start; a `times` of zero or less prints nothing.
 */
#include "app/demo/DemoBeacon.h"

#include "engine/core/Time.h"
#include "engine/data/FieldVisitor.h"
#include "app/demo/DemoReport.h"

namespace demo {

void DemoBeacon::Reflect(eng::FieldVisitor& f) {
    f("message", message);
    f("interval", interval);
    f("times", times);
}

void DemoBeacon::Start() { StartRoutine(Blink()); }

eng::Routine DemoBeacon::Blink() {
    for (int i = 1; i <= times; ++i) {
        co_await eng::WaitForSeconds{interval};
        DemoReport::Say(gameObject()->Name() + " says '" + message + "' (" + std::to_string(i) + "/" +
                        std::to_string(times) + ")");
    }
}

} // namespace demo
