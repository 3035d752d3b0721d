#include "game/objects/TableObject.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/data/FieldVisitor.h"
#include "engine/data/Template.h"
#include "engine/data/TemplateAsset.h"
#include "engine/render/SortingGroup.h"
#include "engine/tween/Tweens.h"
#include "game/core/Extension.h"
#include "game/grid/GridManager.h"
#include "game/grid/ObjectManager.h"
#include "game/level/RoomState.h"
#include "game/objects/Collectible.h"

namespace game {

void TableObject::Reflect(eng::FieldVisitor& f) {
    InteractableObject::Reflect(f);
    f("itemSlot", itemSlot);
    f("tableItem", tableItem);
    f("tableObjects", tableObjects);
}

void TableObject::GetStateFlags(StateFlags& flags) const {
    InteractableObject::GetStateFlags(flags);
    flags.emplace_back("loaded", static_cast<bool>(currentItem));
    flags.emplace_back("shaking", isShaking);
}

void TableObject::Initialize() {
    if (tableItem && !itemSlot) {
        ENG_LOG_ERROR("{}: the table has no itemSlot; its item is not placed", gameObject()->Name());
    } else if (tableItem) {
        // Under the slot, not the floor's container: the registry leaves it alone while it is here.
        if (eng::GameObject* item = eng::Instantiate(*tableItem, itemSlot.Get())) {
            item->transform()->SetPosition(itemSlot->position());
            item->transform()->SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
            currentItem = item;
            if (!item->GetComponent<Collectible>())
                ENG_LOG_ERROR("{}: the table's item {} has no Collectible; it stays on the table", gameObject()->Name(),
                              item->Name());
        }
    }
    InteractableObject::Initialize();
    hasObjects = !tableObjects.empty();
}

void TableObject::InitializeOrder(float offset) {
    if (!currentItem) {
        InteractableObject::InitializeOrder(offset);
        return;
    }
    _objInteractable = currentItem->GetComponent<InteractableObject>();
    // The item follows the table's floor, and gets it before the base ordering runs.
    if (_objInteractable) _objInteractable->CurrentFloor = CurrentFloor;
    InteractableObject::InitializeOrder(offset);
    // The item draws on top of its table.
    if (_objInteractable && sortingGroup) _objInteractable->SetSortOrder(sortingGroup->sortingOrder + 10);
}

void TableObject::Interact(glm::vec2 direction, PlayerMovement* player) {
    InteractableObject::Interact(direction, player);
    ENG_LOG_INFO("I HIT THE TABLE!");
    Wobble(direction);
    if (!currentItem) return;
    auto* item = currentItem->GetComponent<Collectible>();
    GridManager* grid = GridManager::OfRoom(*this);
    if (!_objectManager) _objectManager = GetComponentInParent<ObjectManager>();
    // Anything missing here leaves currentItem set, so the item stays put and a later hit can try
    // again.
    if (!item || !grid || !_objectManager) return;

    const glm::vec2 position(transform()->position());
    glm::vec2 d = direction;
    // Blocked: a vertical hit tries right, then down; a horizontal one up, then left. No third try.
    if (grid->CheckForWall(position, d, CurrentFloor)) {
        d = d.x == 0.0f ? glm::vec2(1.0f, 0.0f) : glm::vec2(0.0f, 1.0f);
        if (grid->CheckForWall(position, d, CurrentFloor))
            d = d.x != 0.0f ? glm::vec2(0.0f, -1.0f) : glm::vec2(-1.0f, 0.0f);
    }
    const bool inLava = grid->CheckForLava(position, d, CurrentFloor);
    // Only walls turn the item sideways. An occupied cell ends the attempt with the item still on
    // the table, though the wobble has already started.
    if (_objectManager->GetObject(position + d, CurrentFloor)) return;

    const float yOffset = itemSlot ? itemSlot->localPosition().y : 0.0f;
    // Move returns the delay that Refresh is then given. The reference is dropped last, since the
    // item is still needed for the call.
    const float delay = item->Move(d, yOffset, transform()->parent(), false, player, inLava);
    _objectManager->Refresh(delay);
    currentItem = nullptr;
}

void TableObject::Wobble(glm::vec2 direction) {
    if (!visual) return;
    visual->transform()->SetLocalPosition(glm::vec3(0.0f));
    if (isShaking) return;
    isShaking = true;
    const glm::vec3 rest = transform()->position();
    const glm::vec3 punch(direction.x * 0.1f, direction.y * 0.1f, 0.0f);
    _visualPunchTween =
        eng::DOPunchPosition(visual->transform(), punch, interactionTime, 5, 0.5f).OnComplete([this, rest] {
            transform()->SetPosition(rest);
            isShaking = false;
        });
    if (itemSlot && itemSlot->childCount() > 0)
        _itemPunchTween = eng::DOPunchPosition(itemSlot.Get(), punch, interactionTime, 5, 0.5f);
}

void TableObject::OnDestroy() {
    InteractableObject::OnDestroy();
    // The punch's completion callback captures this table, so the tween must not outlive it.
    Extension::SafeKill(_visualPunchTween);
    Extension::SafeKill(_itemPunchTween);
}

void TableObject::SaveRestState(RestStateWriter& out) const {
    InteractableObject::SaveRestState(out);
    // Only the link to the item is written here, empty once the item has been knocked off.
    out.PutLink(currentItem.Get());
}

void TableObject::LoadRestState(RestStateReader& in) {
    InteractableObject::LoadRestState(in);
    currentItem = in.GetLink();
    // Derived from the restored link instead of being saved, so the two cannot disagree.
    _objInteractable = currentItem ? currentItem->GetComponent<InteractableObject>() : nullptr;
    // A wobble cut short: the looks go back where a finished one leaves them, the table stays
    // where the room put it.
    if (_visualPunchTween.IsActive()) {
        _visualPunchTween.Kill();
        if (visual) visual->transform()->SetLocalPosition(glm::vec3(0.0f));
    }
    if (_itemPunchTween.IsActive()) _itemPunchTween.Kill(true);
    // Cleared whether or not a tween was running, because IsAtRest and the next Wobble both depend
    // on it.
    isShaking = false;
}
} // namespace game
