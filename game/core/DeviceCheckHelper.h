#pragma once

namespace game {

// Screen-shape tests for layouts.
class DeviceCheckHelper {
public:
    static bool IsiPhoneX() { return false; }
    // Wider than 3:2 (width / height > 1.5; exactly 1.5 is not).
    static bool IsPhone();
};

} // namespace game
