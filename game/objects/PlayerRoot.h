#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace game {

class PlayerInventory;

// The live figure's root, reachable from anywhere while it exists.
class PlayerRoot : public eng::Component {
    ENG_COMPONENT(PlayerRoot)

public:
    void Reflect(eng::FieldVisitor& f) override;
    void Awake() override;
    void OnDestroy() override;

    static PlayerRoot* Instance() { return instance.Get(); }
    PlayerInventory* Inventory() const { return inventory.Get(); }

    eng::Ref<PlayerInventory> inventory;

private:
    static inline eng::Ref<PlayerRoot> instance;
};

} // namespace game
