#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Graphic.h"

namespace eng {

// Base of the controls a player operates.
class Selectable : public Component {
public:
    void Reflect(FieldVisitor& f) override;

    bool IsInteractable() const { return interactable && isActiveAndEnabled(); }

    bool interactable = true;
    Ref<Graphic> targetGraphic;

protected:
    Selectable() = default;
};

} // namespace eng
