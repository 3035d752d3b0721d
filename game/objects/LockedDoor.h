#pragma once

#include "engine/core/Ref.h"
#include "engine/data/ConfigurableEvent.h"
#include "game/objects/ILockable.h"
#include "game/objects/InteractableObject.h"

namespace eng {
class Sprite;
}

namespace game {

// A door a floor button locks and unlocks. Locked, it blocks and shows `door`; unlocked, the
// figure passes through.
class LockedDoor : public InteractableObject, public ILockable {
    ENG_COMPONENT(LockedDoor)

public:
    void Reflect(eng::FieldVisitor& f) override;
    void GetStateFlags(StateFlags& flags) const override;
    void SaveRestState(RestStateWriter& out) const override;
    // Without onOpen/onClose and without asking the figure to re-plan.
    void LoadRestState(RestStateReader& in) override;

    // Applies the scene's state, events and all.
    void Initialize() override;
    // Every toggle asks the figure to re-plan once its current move ends.
    void ToggleLock() override;

    bool _isLocked = false;
    eng::Ref<eng::Sprite> lockedDoor;
    eng::Ref<eng::Sprite> unlockedDoor;
    eng::Ref<eng::GameObject> door;
    eng::ConfigurableEvent onOpen;
    eng::ConfigurableEvent onClose;

private:
    void Open();
    void Close();
};

} // namespace game
