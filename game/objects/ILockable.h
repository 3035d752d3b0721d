#pragma once

namespace game {

// Something a floor button can lock and unlock.
class ILockable {
public:
    virtual ~ILockable() = default;

    virtual void ToggleLock() = 0;
};

} // namespace game
