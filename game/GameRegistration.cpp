#include "game/GameRegistration.h"

#include "engine/data/ComponentFactory.h"
#include "game/grid/GridRegistration.h"
#include "game/level/LevelRegistration.h"
#include "game/objects/ObjectsRegistration.h"
#include "game/ui/UiRegistration.h"

namespace game {

void RegisterGameComponents() {
    // Once is enough: a second call would only register the same names again.
    static bool done = false;
    if (done) return;
    done = true;
    eng::RegisterEngineComponents();
    RegisterGridComponents();
    RegisterObjectsComponents();
    RegisterLevelComponents();
    RegisterUiComponents();
}

} // namespace game
