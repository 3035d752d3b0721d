/*
 * Makes the grid's components creatable through the engine's component factory and exposes some of
 * their methods under string names. Ordinary methods go to the operation registry and the WalkIn
 * coroutine goes to the routine registry.
 */
#include "game/grid/GridRegistration.h"

#include "engine/data/ComponentFactory.h"
#include "engine/data/OperationRegistry.h"
#include "engine/routine/RoutineRegistry.h"
#include "game/grid/GridManager.h"
#include "game/grid/InputController.h"
#include "game/grid/InputMgr.h"
#include "game/grid/ObjectManager.h"
#include "game/grid/PlayerMovement.h"

namespace game {

void RegisterGridComponents() {
    eng::ComponentFactory::Register<GridManager>();
    eng::ComponentFactory::Register<ObjectManager>();
    eng::ComponentFactory::Register<PlayerMovement>();
    eng::ComponentFactory::Register<InputController>();
    eng::ComponentFactory::Register<InputMgr>();

    // The string is the key under which a method is looked up, so a renamed C++ method has to keep
    // its old string unless the data that names it changes too.
    eng::OperationRegistry::Register<ObjectManager>("GetFloors", &ObjectManager::GetFloors);
    eng::OperationRegistry::Register<ObjectManager>("GetInteractables", &ObjectManager::GetInteractables);
    eng::OperationRegistry::Register<ObjectManager>("Refresh", &ObjectManager::Refresh);
    eng::OperationRegistry::Register<ObjectManager>("SortInteractableLayer", &ObjectManager::SortInteractableLayer);
    eng::OperationRegistry::Register<ObjectManager>("FlipObject", &ObjectManager::FlipObject);
    eng::OperationRegistry::Register<PlayerMovement>("PlayMovingAnimation", &PlayerMovement::PlayMovingAnimation);
    eng::RoutineRegistry::Register<PlayerMovement>("WalkIn", &PlayerMovement::WalkIn);
}

} // namespace game
