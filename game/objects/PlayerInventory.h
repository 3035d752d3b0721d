#pragma once

#include "engine/core/Component.h"

namespace game {

// A one-key holder for the figure's template. The doors use the figure's own inventory list;
// this serves scenes that want a single key slot.
class PlayerInventory : public eng::Component {
    ENG_COMPONENT(PlayerInventory)

public:
    void Reflect(eng::FieldVisitor& f) override;

    // False when a key is already held.
    bool TryToPickKey();
    // False when no key is held.
    bool TryToUseKey();

    bool hasKeyNow = false;
};

} // namespace game
