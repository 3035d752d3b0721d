#pragma once

#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"
#include "game/objects/InteractableObject.h"

namespace eng {
class TemplateAsset;
}

namespace game {

// A table blocks the figure like any object and wobbles when hit. The item on it (a collectible)
// is knocked off into the next cell in the hit direction, or sideways when a wall is in the way.
class TableObject : public InteractableObject {
    ENG_COMPONENT(TableObject)

public:
    void Reflect(eng::FieldVisitor& f) override;
    void GetStateFlags(StateFlags& flags) const override;
    void SaveRestState(RestStateWriter& out) const override;
    void LoadRestState(RestStateReader& in) override;
    bool IsAtRest() const override { return !isShaking; }

    void Initialize() override;

    using InteractableObject::Interact;
    void Interact(glm::vec2 direction, PlayerMovement* player) override;

    // Scene-set fields.
    eng::Ref<eng::Transform> itemSlot;
    // Must carry a Collectible.
    eng::Ref<eng::TemplateAsset> tableItem;
    std::vector<eng::Ref<eng::GameObject>> tableObjects;

    bool hasObjects = false;
    // The item now on the table; none once it has been knocked off.
    eng::Ref<eng::GameObject> currentItem;
    bool isShaking = false;

protected:
    void OnDestroy() override;
    void InitializeOrder(float offset) override;

private:
    void Wobble(glm::vec2 direction);

    eng::Ref<InteractableObject> _objInteractable;
    eng::Tween _visualPunchTween;
    eng::Tween _itemPunchTween;
};

} // namespace game
