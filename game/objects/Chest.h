#pragma once

#include "engine/core/Ref.h"
#include "engine/data/ConfigurableEvent.h"
#include "game/objects/InteractableObject.h"

namespace eng {
class Sprite;
class SpriteRenderer;
class TemplateAsset;
} // namespace eng

namespace game {

// Opens and closes on every hit; the first hit throws its treasure out one cell downwards,
// onto the figure when it came from below.
class Chest : public InteractableObject {
    ENG_COMPONENT(Chest)

public:
    void Reflect(eng::FieldVisitor& f) override;
    void GetStateFlags(StateFlags& flags) const override;
    void SaveRestState(RestStateWriter& out) const override;
    void LoadRestState(RestStateReader& in) override;

    // Puts the treasure, hidden, into its slot.
    void Initialize() override;
    using InteractableObject::Interact;
    void Interact(glm::vec2 direction, PlayerMovement* player) override;

    eng::Ref<eng::Transform> treasureSlot;
    eng::Ref<eng::TemplateAsset> treasure;
    eng::Ref<eng::Sprite> closedChest;
    eng::Ref<eng::Sprite> openChest;
    eng::Ref<eng::SpriteRenderer> mySpriteRenderer;
    eng::ConfigurableEvent onOpenChest;
    eng::ConfigurableEvent onCloseChest;

private:
    bool _isOpened = false;
    eng::Ref<eng::GameObject> _currentItem;
    // The treasure as the scene gave it: a restore may put it back into the chest.
    eng::Ref<eng::TemplateAsset> _sceneTreasure;
};

} // namespace game
