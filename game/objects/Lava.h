#pragma once

#include "engine/core/Ref.h"
#include "game/objects/InteractableObject.h"

namespace eng {
class Sprite;
}

namespace game {

// The component on a floor's lava tile layer: the grid asks it for the step when the figure
// meets a lava tile; its scene state (InLava) is what kills the figure.
class Lava : public InteractableObject {
    ENG_COMPONENT(Lava)

public:
    void Reflect(eng::FieldVisitor& f) override;

    // The animated tile the layer paints with; only the art uses it.
    eng::Ref<eng::Sprite> lavaTile;
};

} // namespace game
