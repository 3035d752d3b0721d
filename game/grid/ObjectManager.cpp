#include "game/grid/ObjectManager.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/glm.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/data/FieldVisitor.h"
#include "engine/render/SortingGroup.h"
#include "engine/tween/Tweens.h"
#include "game/core/DebugHelper.h"
#include "game/grid/GridManager.h"
#include "game/objects/InteractableObject.h"

namespace game {

namespace {

bool SamePosition(glm::vec2 a, glm::vec2 b) {
    const glm::vec2 d = a - b;
    return glm::dot(d, d) < 9.99999944e-11f;
}

bool IsPreferred(const InteractableObject& object) {
    return object.playerState == PlayerState::Stop || object.playerState == PlayerState::Stuck;
}

} // namespace

void ObjectManager::Reflect(eng::FieldVisitor& f) { f("objectsParent", objectsParent); }

void ObjectManager::OnDestroy() { _delayTween.Kill(); }

void ObjectManager::GetFloors() {
    _floors.clear();
    eng::Transform* own = transform();
    // Three or more children are the objects of a one-floor level, not floor containers.
    if (own->childCount() > 2) {
        _floors.emplace_back(own);
        return;
    }
    for (int i = 0; i < own->childCount(); ++i) _floors.emplace_back(own->GetChild(i));
}

void ObjectManager::GetInteractables() {
    _objects.clear();
    if (_floors.empty()) {
        ENG_LOG_WARN("We have no floors in the objec tmanager!");
        return;
    }
    // Without a grid in the registry's own subtree, no branch from an object up to the registry
    // holds one, so every object's room grid is the registry's: one search instead of one per
    // object over the whole room.
    const bool knew = _knowsRoomGrid;
    GridManager* const knownGrid = _roomGrid;
    _knowsRoomGrid = !gameObject()->GetComponentInChildren<GridManager>(true);
    _roomGrid = _knowsRoomGrid ? GridManager::OfRoom(*this) : nullptr;
    auto enlist = [this](InteractableObject& object, int floor) {
        _objects.emplace_back(&object);
        object.CurrentFloor = floor;
        if (!object.IsInitialize()) object.Initialize();
    };
    for (size_t i = 0; i < _floors.size(); ++i) {
        eng::Transform* container = _floors[i].Get();
        if (!container) continue;
        const int floor = static_cast<int>(i);
        if (auto* own = container->gameObject()->GetComponent<InteractableObject>()) {
            enlist(*own, floor);
            continue;
        }
        for (int c = container->childCount() - 1; c >= 0; --c) {
            // An initialization may move children away.
            if (c >= container->childCount()) continue;
            if (auto* object = container->GetChild(c)->gameObject()->GetComponent<InteractableObject>())
                enlist(*object, floor);
        }
    }
    _knowsRoomGrid = knew;
    _roomGrid = knownGrid;
}

void ObjectManager::Refresh(float delay) {
    // Linked to the registry: a refresh must not outlive it.
    _delayTween = eng::DelayedCall(delay, [this] { GetInteractables(); }, true).SetLink(this);
}

void ObjectManager::AddObject(InteractableObject* obj) { _objects.emplace_back(obj); }

void ObjectManager::DeleteObject(InteractableObject* obj) {
    auto it = std::find_if(_objects.begin(), _objects.end(), [obj](const auto& ref) { return ref.Get() == obj; });
    if (it != _objects.end()) _objects.erase(it);
}

template <class F>
void ObjectManager::ForEachAt(glm::vec2 pos, int floor, F&& f) const {
    // Objects of a floor share their container: its matrix is worked out once per lookup, and
    // each world position comes out as Transform::position() gives it.
    const eng::Transform* parent = nullptr;
    glm::mat4 parentToWorld(1.0f);
    for (const auto& ref : _objects) {
        InteractableObject* object = ref.Get();
        if (!object || object->CurrentFloor != floor) continue;
        const eng::Transform* t = object->transform();
        if (t->parent() != parent) {
            parent = t->parent();
            if (parent) parentToWorld = parent->LocalToWorld();
        }
        const glm::vec3 world = parent ? glm::vec3(parentToWorld * glm::vec4(t->localPosition(), 1.0f)) : t->localPosition();
        if (SamePosition(glm::vec2(world), pos)) {
            DebugHelper::Log("In the object manager i get floor ", floor, "and I check the objectsfloor ",
                             object->CurrentFloor);
            if (auto* first = object->gameObject()->GetComponent<InteractableObject>()) f(*first);
            continue;
        }
        if (!object->IsBigger) continue;
        for (const auto& extra : object->Positions)
            if (extra && SamePosition(glm::vec2(extra->position()), pos)) f(*object);
    }
}

std::vector<InteractableObject*> ObjectManager::GetObjects(glm::vec2 pos, int floor) const {
    std::vector<InteractableObject*> found;
    ForEachAt(pos, floor, [&found](InteractableObject& object) { found.push_back(&object); });
    return found;
}

InteractableObject* ObjectManager::GetObject(glm::vec2 pos, int floor) const {
    InteractableObject* first = nullptr;
    InteractableObject* preferred = nullptr;
    ForEachAt(pos, floor, [&](InteractableObject& object) {
        if (!first) first = &object;
        if (!preferred && IsPreferred(object)) preferred = &object;
    });
    return preferred ? preferred : first;
}

eng::Transform* ObjectManager::GetFloorTransformByIndex(int index) const {
    if (index < 0 || index >= static_cast<int>(_floors.size())) return nullptr;
    return _floors[index].Get();
}

GridManager* ObjectManager::RoomGridOf(const eng::Component& object) const {
    return _knowsRoomGrid ? _roomGrid : GridManager::OfRoom(object);
}

void ObjectManager::SortInteractableLayer() {
    GetFloors();
    GetInteractables();
    for (const auto& ref : _objects) {
        InteractableObject* object = ref.Get();
        if (!object) continue;
        eng::GameObject* owner = object->gameObject();
        auto* group = owner->GetComponent<eng::SortingGroup>();
        if (!group) group = owner->AddComponent<eng::SortingGroup>();
        const glm::vec3 p = object->transform()->position();
        group->sortingLayerName = "Interactions" + std::to_string(object->CurrentFloor);
        group->sortingOrder = static_cast<int>(std::trunc(10.0f * p.x - 100.0f * p.y));
    }
    _floors.clear();
    _objects.clear();
}

void ObjectManager::FlipObject(bool isFlipX) {
    GetFloors();
    GetInteractables();
    for (const auto& ref : _objects) {
        InteractableObject* object = ref.Get();
        if (!object) continue;
        eng::Transform* t = object->transform();
        glm::vec3 p = t->localPosition();
        // Across x = 0, or across the line y = 2.25 of the container.
        if (isFlipX)
            p.x = -p.x;
        else
            p.y = 4.5f - p.y;
        t->SetLocalPosition(p);
    }
    _floors.clear();
    _objects.clear();
}


void ObjectManager::RestoreObjects(const std::vector<InteractableObject*>& objects) {
    _delayTween.Kill();
    _objects.assign(objects.begin(), objects.end());
}
} // namespace game
