#pragma once

#include <cstdint>

#include "game/core/WeakDelegateReference.h"

namespace game {

// The entry type of the event bus's lists. Its serial names this very entry, so a purge after a
// pass removes the entry it found dead and never one registered later in its place.
class LinkedWeakDelegateReference : public WeakDelegateReference {
public:
    uint64_t serial = 0;
};

} // namespace game
