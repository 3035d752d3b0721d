#pragma once

#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"

namespace game {

class GridManager;
class InteractableObject;

// Which objects a level holds and on which floor each stands. Its children are the floor
// containers, one per floor in floor order; a registry with more than two children is a
// one-floor level whose objects are its direct children.
class ObjectManager : public eng::Component {
    ENG_COMPONENT(ObjectManager)

public:
    void Reflect(eng::FieldVisitor& f) override;
    void OnDestroy() override;

    void GetFloors();
    // Registers the containers' objects, sets their floors and initializes the new ones.
    void GetInteractables();
    // GetInteractables after `delay` seconds of real time. An earlier pending refresh still runs.
    void Refresh(float delay);
    void AddObject(InteractableObject* obj);
    void DeleteObject(InteractableObject* obj);
    // A restored rest state: exactly these objects, in this order; no refresh stays pending.
    void RestoreObjects(const std::vector<InteractableObject*>& objects);
    bool HasPendingRefresh() const { return _delayTween.IsActive(); }
    // Every registered object at pos on floor (bigger objects also at their extra cells).
    std::vector<InteractableObject*> GetObjects(glm::vec2 pos, int floor) const;
    // The object the rules use: the first at pos in state Stop or Stuck, else the first.
    InteractableObject* GetObject(glm::vec2 pos, int floor) const;
    eng::Transform* GetFloorTransformByIndex(int index) const;
    // The room's grid for an object below this registry, as GridManager::OfRoom finds it. While
    // the registry collects, one search serves every object it initializes.
    GridManager* RoomGridOf(const eng::Component& object) const;

    // Level editing; both leave the registry empty until the next collection.
    void SortInteractableLayer();
    void FlipObject(bool isFlipX);

    const std::vector<eng::Ref<InteractableObject>>& objects() const { return _objects; }
    const std::vector<eng::Ref<eng::Transform>>& floors() const { return _floors; }

    eng::Ref<eng::Transform> objectsParent;

private:
    // Calls f(object) for each registered object at pos on floor, in registry order.
    template <class F>
    void ForEachAt(glm::vec2 pos, int floor, F&& f) const;

    // Floor containers in floor order; within one, its children from the last to the first.
    std::vector<eng::Ref<InteractableObject>> _objects;
    std::vector<eng::Ref<eng::Transform>> _floors;
    eng::Tween _delayTween;
    // Set only while GetInteractables runs.
    bool _knowsRoomGrid = false;
    GridManager* _roomGrid = nullptr;
};

} // namespace game
