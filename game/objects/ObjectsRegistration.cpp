#include "game/objects/ObjectsRegistration.h"

#include "engine/data/ComponentFactory.h"
#include "engine/data/OperationRegistry.h"
#include "game/objects/DelayInteraction.h"
#include "game/objects/InteractableEffect.h"
#include "game/objects/InteractableObject.h"
#include "game/objects/Lava.h"
#include "game/objects/ShakeObject.h"
#include "game/objects/Wall.h"

namespace game {

void RegisterObjectsComponents() {
    eng::ComponentFactory::Register<InteractableObject>();
    eng::ComponentFactory::Register<Wall>();
    eng::ComponentFactory::Register<Lava>();
    eng::ComponentFactory::Register<InteractableEffect>();
    eng::ComponentFactory::Register<ShakeObject>();
    eng::ComponentFactory::Register<DelayInteraction>();

    eng::OperationRegistry::Register<InteractableObject>("Initialize", &InteractableObject::Initialize);
    eng::OperationRegistry::Register<InteractableObject>("SetSortOrder", &InteractableObject::SetSortOrder);
    eng::OperationRegistry::Register<InteractableObject>("RestInteractable", &InteractableObject::RestInteractable);
    eng::OperationRegistry::Register<ShakeObject>("TryToKillTween", &ShakeObject::TryToKillTween);
    eng::OperationRegistry::Register<DelayInteraction>("Interact", &DelayInteraction::Interact);
}

} // namespace game
