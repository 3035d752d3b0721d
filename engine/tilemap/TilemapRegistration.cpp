/*
 * Makes Grid and Tilemap known to ComponentFactory with one call to RegisterTilemapComponents.
 */
#include "engine/tilemap/TilemapRegistration.h"

#include "engine/data/ComponentFactory.h"
#include "engine/tilemap/Grid.h"
#include "engine/tilemap/Tilemap.h"

namespace eng {

void RegisterTilemapComponents() {
    ComponentFactory::Register<Grid>();
    ComponentFactory::Register<Tilemap>();
}

} // namespace eng
