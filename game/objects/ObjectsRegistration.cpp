#include "game/objects/ObjectsRegistration.h"

#include "engine/data/ComponentFactory.h"
#include "engine/data/OperationRegistry.h"
#include "game/objects/AnimationEffect.h"
#include "game/objects/Chest.h"
#include "game/objects/Coins.h"
#include "game/objects/Collectible.h"
#include "game/objects/ColorEffect.h"
#include "game/objects/DelayInteraction.h"
#include "game/objects/Door.h"
#include "game/objects/EffectData.h"
#include "game/objects/EffectManager.h"
#include "game/objects/EntranceDoor.h"
#include "game/objects/Exit.h"
#include "game/objects/Fader.h"
#include "game/objects/Fence.h"
#include "game/objects/FloorButton.h"
#include "game/objects/InteractableEffect.h"
#include "game/objects/InteractableObject.h"
#include "game/objects/InvokeEffect.h"
#include "game/objects/Key.h"
#include "game/objects/KeyLockedDoor.h"
#include "game/objects/Lava.h"
#include "game/objects/LockedDoor.h"
#include "game/objects/MovingBlock.h"
#include "game/objects/ObjectPooler.h"
#include "game/objects/PlayEffectWhenDestroy.h"
#include "game/objects/PlayerInventory.h"
#include "game/objects/PlayerRoot.h"
#include "game/objects/ScaleTween.h"
#include "game/objects/ShakeObject.h"
#include "game/objects/SinkPad.h"
#include "game/objects/Stairs.h"
#include "game/objects/SwitchButton.h"
#include "game/objects/TableObject.h"
#include "game/objects/Wall.h"
#include "game/objects/WallTorch.h"

namespace game {

// A new component needs its include above and a line in the first block; an operation on it needs
// a further line in the second.
void RegisterObjectsComponents() {
    // Registration is by exact type: the line for this base does not stand in for derived classes
    // such as Lava or LockedDoor, which have lines of their own.
    eng::ComponentFactory::Register<InteractableObject>();
    eng::ComponentFactory::Register<EffectManager>();
    eng::ComponentFactory::Register<EffectData>();
    eng::ComponentFactory::Register<InvokeEffect>();
    eng::ComponentFactory::Register<PlayEffectWhenDestroy>();
    eng::ComponentFactory::Register<AnimationEffect>();
    eng::ComponentFactory::Register<ColorEffect>();
    eng::ComponentFactory::Register<ObjectPooler>();
    eng::ComponentFactory::Register<Fader>();
    eng::ComponentFactory::Register<ScaleTween>();
    eng::ComponentFactory::Register<Wall>();
    eng::ComponentFactory::Register<Lava>();
    eng::ComponentFactory::Register<InteractableEffect>();
    eng::ComponentFactory::Register<ShakeObject>();
    eng::ComponentFactory::Register<DelayInteraction>();
    eng::ComponentFactory::Register<Door>();
    eng::ComponentFactory::Register<PlayerInventory>();
    eng::ComponentFactory::Register<PlayerRoot>();
    eng::ComponentFactory::Register<EntranceDoor>();
    eng::ComponentFactory::Register<LockedDoor>();
    eng::ComponentFactory::Register<KeyLockedDoor>();
    eng::ComponentFactory::Register<Chest>();
    eng::ComponentFactory::Register<MovingBlock>();
    eng::ComponentFactory::Register<SinkPad>();
    eng::ComponentFactory::Register<Stairs>();
    eng::ComponentFactory::Register<FloorButton>();
    eng::ComponentFactory::Register<SwitchButton>();
    eng::ComponentFactory::Register<WallTorch>();
    eng::ComponentFactory::Register<Exit>();
    eng::ComponentFactory::Register<Fence>();
    eng::ComponentFactory::Register<TableObject>();
    eng::ComponentFactory::Register<Collectible>();
    eng::ComponentFactory::Register<Coins>();
    eng::ComponentFactory::Register<Key>();

    // The string is what scene data names, and the compiler does not tie it to the method:
    // renaming the method leaves the data working as long as the string stays, while changing the
    // string cuts the wiring. Initialize is virtual, so a call through this pointer reaches an
    // override such as LockedDoor's or MovingBlock's.
    eng::OperationRegistry::Register<InteractableObject>("Initialize", &InteractableObject::Initialize);
    eng::OperationRegistry::Register<EffectData>("PlayEffect", &EffectData::PlayEffect);
    eng::OperationRegistry::Register<InvokeEffect>("Invoke", &InvokeEffect::Invoke);
    // ScaleTween does not play by itself; a call to this method is what starts it.
    eng::OperationRegistry::Register<ScaleTween>("InvokeAnimation", &ScaleTween::InvokeAnimation);
    // Takes the order as an int, where ToggleLock and Hide take nothing.
    eng::OperationRegistry::Register<InteractableObject>("SetSortOrder", &InteractableObject::SetSortOrder);
    eng::OperationRegistry::Register<InteractableObject>("RestInteractable", &InteractableObject::RestInteractable);
    eng::OperationRegistry::Register<ShakeObject>("TryToKillTween", &ShakeObject::TryToKillTween);
    eng::OperationRegistry::Register<DelayInteraction>("Interact", &DelayInteraction::Interact);
    eng::OperationRegistry::Register<EntranceDoor>("Dispose", &EntranceDoor::Dispose);
    // Runs the full toggle: state, onOpen or onClose, and the event for the player's movement.
    eng::OperationRegistry::Register<LockedDoor>("ToggleLock", &LockedDoor::ToggleLock);
    // Destroys the pad object, whereas a hit on the pad takes it off the registry and switches its
    // look off.
    eng::OperationRegistry::Register<SinkPad>("Hide", &SinkPad::Hide);
    eng::OperationRegistry::Register<Fence>("TriggerStandOn", &Fence::TriggerStandOn);
    eng::OperationRegistry::Register<Collectible>("PickUp", &Collectible::PickUp);
}

} // namespace game
