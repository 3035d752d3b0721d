#pragma once

#include <string>

namespace demo {

// Prints what the demo's objects do, stamped with the frame and game time.
class DemoReport {
public:
    static void Say(const std::string& text);
};

} // namespace demo
