#pragma once

#include <cstdint>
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
    // Held while one plan is worked out: lookups then answer from an index by cell. Planning
    // is synchronous and only marks objects triggered, so the objects' lists of extra cells,
    // which nobody reports changes of, are compared with the index once per plan instead of
    // once per lookup. A moved transform or a changed registry list rebuilds the index at
    // once. Scopes nest; a registry destroyed meanwhile is let go.
    class PlanScope {
    public:
        explicit PlanScope(ObjectManager* registry);
        ~PlanScope();
        PlanScope(const PlanScope&) = delete;
        PlanScope& operator=(const PlanScope&) = delete;

    private:
        eng::Ref<ObjectManager> _registry;
    };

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
    // One place an entry answers for: its own position (extra < 0) or one of its extra cells.
    struct Place {
        std::uint64_t bucket;
        glm::vec2 at;
        std::uint32_t entry;
        std::int32_t extra;
    };
    // The places of one bucket: _places[start, start + count).
    struct BucketSlot {
        std::uint64_t bucket = 0;
        std::uint32_t start = 0;
        std::uint32_t count = 0; // 0: a free slot
    };

    // Calls f(object) for each registered object at pos on floor, in registry order.
    template <class F>
    void ForEachAt(glm::vec2 pos, int floor, F&& f) const;
    // The entries' world positions, worked out again after a transform or the list changed.
    void RefreshPositions() const;
    // The index by cell, only while a plan holds the registry.
    void RefreshIndex() const;
    void ListChanged() { _positionsValid = _indexValid = false; }

    // Floor containers in floor order; within one, its children from the last to the first.
    std::vector<eng::Ref<InteractableObject>> _objects;
    std::vector<eng::Ref<eng::Transform>> _floors;
    eng::Tween _delayTween;
    // Set only while GetInteractables runs.
    bool _knowsRoomGrid = false;
    GridManager* _roomGrid = nullptr;

    // What lookups keep between calls. Floors, sizes and liveness are always read from the
    // objects themselves; positions are kept while Transform::changes() stays the same.
    mutable std::vector<glm::vec2> _positions; // per entry, as Transform::position() gives it
    mutable std::uint64_t _positionsAt = 0;
    mutable bool _positionsValid = false;
    // Places sorted by bucket (registry order within one) and an open-addressed table of the
    // buckets. A place lies in every bucket its tolerance reaches, so a lookup reads one.
    mutable std::vector<Place> _places;
    mutable std::vector<BucketSlot> _buckets;
    // The extra cells the index was made from: entry i's are _extras[_extraStart[i], _extraStart[i + 1]).
    mutable std::vector<const eng::Transform*> _extras;
    mutable std::vector<std::uint32_t> _extraStart;
    mutable std::uint64_t _indexAt = 0;
    mutable bool _indexValid = false;
    mutable bool _indexCheckedThisPlan = false;
    int _plans = 0;
};

} // namespace game
