#include "game/objects/Chest.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/data/FieldVisitor.h"
#include "engine/data/Sprite.h"
#include "engine/data/Template.h"
#include "engine/data/TemplateAsset.h"
#include "engine/render/SpriteRenderer.h"
#include "game/core/DebugHelper.h"
#include "game/core/Extension.h"
#include "game/grid/ObjectManager.h"
#include "game/level/RoomState.h"
#include "game/objects/Collectible.h"
#include "game/objects/ShakeObject.h"

namespace game {

namespace {
// Compares the squared distance, so the tolerance is a distance of 1e-5: (0, 1) against (0.000001,
// 1) gives 1e-12 and counts as equal.
bool SameDirection(glm::vec2 a, glm::vec2 b) {
    const glm::vec2 d = a - b;
    return glm::dot(d, d) < 1e-10f;
}
} // namespace

void Chest::Reflect(eng::FieldVisitor& f) {
    InteractableObject::Reflect(f);
    f("treasureSlot", treasureSlot);
    f("treasure", treasure);
    f("closedChest", closedChest);
    f("openChest", openChest);
    f("mySpriteRenderer", mySpriteRenderer);
    f("onOpenChest", onOpenChest);
    f("onCloseChest", onCloseChest);
}

void Chest::GetStateFlags(StateFlags& flags) const {
    InteractableObject::GetStateFlags(flags);
    flags.emplace_back("open", _isOpened);
    // The item reference is not cleared by the throw, so the treasure must be tested too.
    flags.emplace_back("treasure", static_cast<bool>(_currentItem) && static_cast<bool>(treasure));
}

void Chest::Initialize() {
    InteractableObject::Initialize();
    // A chest the scene left without one of these still opens and closes; it only skips the part.
    if (!_shakeObject) DebugHelper::Error("Chest has no ShakeObject", gameObject());
    if (!treasure) {
        DebugHelper::Error("Chest has no treasure", gameObject());
        return;
    }
    eng::GameObject* item = eng::Instantiate(*treasure, transform());
    if (!item) return;
    if (!item->GetComponent<Collectible>()) {
        DebugHelper::Error("Chest treasure is not a Collectible", gameObject());
        eng::Destroy(item);
        // With this cleared, Interact and the saved treasure flag treat the chest as empty.
        treasure = nullptr;
        return;
    }
    // Without a slot the item waits at the chest's own position. The throw starts from wherever it
    // is put here.
    const glm::vec3 slot = treasureSlot ? treasureSlot->position() : transform()->position();
    item->transform()->SetPosition(slot);
    item->transform()->SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    _currentItem = item;
    _sceneTreasure = treasure;
    item->SetActive(false);
}

void Chest::Interact(glm::vec2 direction, PlayerMovement* player) {
    InteractableObject::Interact(direction, player);
    _isOpened = !_isOpened;
    if (_shakeObject) _shakeObject->Shake(direction, visual.Get());
    if (_isOpened)
        onOpenChest.Invoke();
    else
        onCloseChest.Invoke();
    if (mySpriteRenderer) mySpriteRenderer->SetSprite((_isOpened ? openChest : closedChest).Get());

    if (!treasure || !_currentItem) return;
    // From below the figure stands on the cell the treasure lands on.
    const bool willPickUp = SameDirection(direction, glm::vec2(0.0f, 1.0f));
    ENG_LOG_INFO("{}", willPickUp ? "True" : "False");

    _currentItem->SetActive(true);
    auto* item = _currentItem->GetComponent<Collectible>();
    // The registry has not collected it yet; until it does, the throw must see the chest's floor.
    item->CurrentFloor = CurrentFloor;
    // The throw covers one cell downwards, from (3, 5) to (3, 4) for example; lava there turns it
    // to (3, 6).
    const float delay = item->Move(glm::vec2(0.0f, -1.0f), 0.0f, transform()->parent(), willPickUp, player, false);
    if (_objectManager) {
        _objectManager->AddObject(item);
        _objectManager->Refresh(delay);
    }
    // Marks the chest as emptied. _currentItem stays set so that SaveRestState can still link to
    // the item.
    treasure = nullptr;
}

void Chest::SaveRestState(RestStateWriter& out) const {
    InteractableObject::SaveRestState(out);
    out.Put(_isOpened);
    out.Put(static_cast<bool>(treasure));
    out.PutLink(_currentItem.Get());
}

// Reads in the order SaveRestState writes: base data, open flag, treasure flag, link. The sprite
// is set directly, so neither chest event fires and nothing shakes.
void Chest::LoadRestState(RestStateReader& in) {
    InteractableObject::LoadRestState(in);
    _isOpened = in.GetBool();
    treasure = in.GetBool() ? _sceneTreasure : nullptr;
    _currentItem = in.GetLink();
    if (mySpriteRenderer) mySpriteRenderer->sprite = _isOpened ? openChest : closedChest;
}
} // namespace game
