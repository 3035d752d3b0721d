#include "game/grid/ObjectManager.h"

#include <algorithm>
#include <cmath>
#include <concepts>
#include <cstdint>
#include <string>

#include <glm/glm.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/data/FieldVisitor.h"
#include "engine/render/SortingGroup.h"
#include "engine/tilemap/Grid.h"
#include "engine/tween/Tweens.h"
#include "game/core/DebugHelper.h"
#include "game/grid/GridManager.h"
#include "game/objects/InteractableObject.h"

namespace game {

namespace {

// Compares the squared distance, so no root is needed. Points less than about 1e-5 apart are the
// same; a NaN compares false and matches nothing.
bool SamePosition(glm::vec2 a, glm::vec2 b) {
    const glm::vec2 d = a - b;
    return glm::dot(d, d) < 9.99999944e-11f;
}

bool IsPreferred(const InteractableObject& object) {
    return object.playerState == PlayerState::Stop || object.playerState == PlayerState::Stuck;
}

// Buckets are unit squares. A place goes into each bucket within kReach of it, a little more
// than SamePosition's 1e-5 with room for rounding, so a lookup need only read its own bucket.
constexpr double kReach = 2e-5;
constexpr std::int32_t kFarthestBucket = 1 << 30; // far-off places share the border buckets

// Lookups floor their float positions as floats; places are spread in double.
template <std::floating_point T>
std::int32_t BucketOf(T v) {
    // Places and lookups are clamped alike, so a position beyond the border still meets its place
    // there. SamePosition then tells apart the strangers that share the bucket.
    return std::clamp(eng::Grid::FloorToInt(v), -kFarthestBucket, kFarthestBucket);
}

// Packs both coordinates into one key. The cast through uint32_t keeps a negative y from spreading
// its sign bits over x's half: (1, -1) becomes 0x00000001FFFFFFFF.
std::uint64_t Bucket(std::int32_t x, std::int32_t y) {
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(x)) << 32) | static_cast<std::uint32_t>(y);
}

size_t HashBucket(std::uint64_t key) {
    // Neighbouring buckets differ in a few low bits; mix them across the word.
    key ^= key >> 33;
    key *= 0xff51afd7ed558ccdULL;
    key ^= key >> 33;
    return static_cast<size_t>(key);
}

bool IsFinite(glm::vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

} // namespace

ObjectManager::PlanScope::PlanScope(ObjectManager* registry) : _registry(registry) {
    if (!registry) return;
    // The extra cells may have changed since the last plan.
    if (registry->_plans++ == 0) registry->_indexCheckedThisPlan = false;
}

ObjectManager::PlanScope::~PlanScope() {
    if (ObjectManager* registry = _registry.Get()) --registry->_plans;
}

void ObjectManager::Reflect(eng::FieldVisitor& f) { f("objectsParent", objectsParent); }

void ObjectManager::OnDestroy() { _delayTween.Kill(); }

void ObjectManager::GetFloors() {
    _floors.clear();
    eng::Transform* own = transform();
    // Three or more children are the objects of a one-floor level, not floor containers.
    if (own->childCount() > 2) {
        // The registry itself becomes the one container, floor 0, so GetInteractables walks its
        // direct children.
        _floors.emplace_back(own);
        return;
    }
    for (int i = 0; i < own->childCount(); ++i) _floors.emplace_back(own->GetChild(i));
}

void ObjectManager::GetInteractables() {
    _objects.clear();
    ListChanged();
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
        ListChanged(); // an initialization may look objects up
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
    _delayTween = eng::DelayedCall(
                      delay, [this] { GetInteractables(); }, true)
                      .SetLink(this);
}

// Appends without setting the floor, initializing the object or looking for a duplicate. An object
// added twice is reported twice by GetObjects.
void ObjectManager::AddObject(InteractableObject* obj) {
    _objects.emplace_back(obj);
    ListChanged();
}

void ObjectManager::DeleteObject(InteractableObject* obj) {
    auto it = std::find_if(_objects.begin(), _objects.end(), [obj](const auto& ref) { return ref.Get() == obj; });
    if (it == _objects.end()) return;
    // Erasing keeps the order of the remaining entries, on which GetObject's choice of the first
    // match depends.
    _objects.erase(it);
    ListChanged();
}

void ObjectManager::RefreshPositions() const {
    const std::uint64_t now = eng::Transform::changes();
    if (_positionsValid && _positionsAt == now) return;
    _positionsValid = true;
    _positionsAt = now;
    _positions.resize(_objects.size());
    // Objects of a floor share their container: its matrix is worked out once per run of
    // them, and each world position comes out as Transform::position() gives it.
    const eng::Transform* parent = nullptr;
    glm::mat4 parentToWorld(1.0f);
    for (size_t i = 0; i < _objects.size(); ++i) {
        const InteractableObject* object = _objects[i].Get();
        if (!object) continue;
        const eng::Transform* t = object->transform();
        if (t->parent() != parent) {
            parent = t->parent();
            if (parent) parentToWorld = parent->LocalToWorld();
        }
        const glm::vec3 world = parent ? glm::vec3(parentToWorld * glm::vec4(t->localPosition(), 1.0f))
                                       : t->localPosition();
        _positions[i] = glm::vec2(world);
    }
}

void ObjectManager::RefreshIndex() const {
    RefreshPositions();
    if (_indexValid && _indexAt == _positionsAt) {
        if (_indexCheckedThisPlan) return;
        _indexCheckedThisPlan = true;
        bool same = true;
        for (size_t i = 0; same && i < _objects.size(); ++i) {
            const InteractableObject* object = _objects[i].Get();
            if (!object) continue; // its places stay, and are skipped as it is
            const std::uint32_t from = _extraStart[i];
            same = object->Positions.size() == _extraStart[i + 1] - from;
            for (size_t j = 0; same && j < object->Positions.size(); ++j)
                same = object->Positions[j].Get() == _extras[from + j];
        }
        if (same) return;
    }
    _indexValid = true;
    _indexCheckedThisPlan = true;
    _indexAt = _positionsAt;

    _places.clear();
    _extras.clear();
    _extraStart.assign(_objects.size() + 1, 0);
    auto place = [this](std::uint32_t entry, std::int32_t extra, glm::vec2 at) {
        // A position that is not finite equals nothing.
        if (!IsFinite(at)) return;
        const std::int32_t x0 = BucketOf(at.x - kReach), x1 = BucketOf(at.x + kReach);
        const std::int32_t y0 = BucketOf(at.y - kReach), y1 = BucketOf(at.y + kReach);
        for (std::int32_t x = x0;; x = x1) {
            for (std::int32_t y = y0;; y = y1) {
                _places.push_back({Bucket(x, y), at, entry, extra});
                if (y == y1) break;
            }
            if (x == x1) break;
        }
    };
    for (size_t i = 0; i < _objects.size(); ++i) {
        _extraStart[i] = static_cast<std::uint32_t>(_extras.size());
        const InteractableObject* object = _objects[i].Get();
        if (!object) continue;
        const auto entry = static_cast<std::uint32_t>(i);
        place(entry, -1, _positions[i]);
        for (size_t j = 0; j < object->Positions.size(); ++j) {
            const eng::Transform* extra = object->Positions[j].Get();
            _extras.push_back(extra);
            if (extra) place(entry, static_cast<std::int32_t>(j), glm::vec2(extra->position()));
        }
    }
    _extraStart[_objects.size()] = static_cast<std::uint32_t>(_extras.size());
    // Registry order within a bucket, an object's own position before its extra cells.
    std::sort(_places.begin(), _places.end(), [](const Place& a, const Place& b) {
        if (a.bucket != b.bucket) return a.bucket < b.bucket;
        return a.entry != b.entry ? a.entry < b.entry : a.extra < b.extra;
    });

    size_t distinct = 0;
    for (size_t i = 0; i < _places.size(); ++i) distinct += i == 0 || _places[i].bucket != _places[i - 1].bucket;
    size_t capacity = 8;
    while (capacity < 2 * distinct) capacity *= 2;
    _buckets.assign(capacity, {});
    const size_t mask = capacity - 1;
    for (size_t i = 0; i < _places.size();) {
        size_t end = i + 1;
        while (end < _places.size() && _places[end].bucket == _places[i].bucket) ++end;
        size_t slot = HashBucket(_places[i].bucket) & mask;
        while (_buckets[slot].count != 0) slot = (slot + 1) & mask;
        _buckets[slot] = {_places[i].bucket, static_cast<std::uint32_t>(i), static_cast<std::uint32_t>(end - i)};
        i = end;
    }
}

// An object whose own position matches is reported once and its extra cells are passed over; a
// bigger object is otherwise reported for each matching extra cell. Both paths must give the same
// objects in the same order, since GetObject depends on which comes first. f must not change the
// list while it is being walked.
template <class F>
void ObjectManager::ForEachAt(glm::vec2 pos, int floor, F&& f) const {
    // A match on the own position hands f the first InteractableObject component of the game
    // object, which need not be the registered one if there are several. A match on an extra cell
    // hands over the registered object.
    auto own = [&](InteractableObject& object) {
        DebugHelper::Log("In the object manager i get floor ", floor, "and I check the objectsfloor ",
                         object.CurrentFloor);
        if (auto* first = object.gameObject()->GetComponent<InteractableObject>()) f(*first);
    };
    if (_plans == 0) {
        RefreshPositions();
        for (size_t i = 0; i < _objects.size(); ++i) {
            InteractableObject* object = _objects[i].Get();
            if (!object || object->CurrentFloor != floor) continue;
            if (SamePosition(_positions[i], pos)) {
                own(*object);
                continue;
            }
            if (!object->IsBigger) continue;
            for (const auto& extra : object->Positions)
                if (extra && SamePosition(glm::vec2(extra->position()), pos)) f(*object);
        }
        return;
    }

    // The same walk, over the places in pos's bucket only.
    const bool current = _indexValid && _indexCheckedThisPlan && _positionsValid &&
                         _indexAt == eng::Transform::changes();
    if (!current) RefreshIndex();
    if (_places.empty() || !IsFinite(pos)) return;
    const std::uint64_t bucket = Bucket(BucketOf(pos.x), BucketOf(pos.y));
    const size_t mask = _buckets.size() - 1;
    size_t slot = HashBucket(bucket) & mask;
    while (_buckets[slot].count != 0 && _buckets[slot].bucket != bucket) slot = (slot + 1) & mask;
    // If the probe ended at a free slot, count is 0 and the loop below finds nothing.
    const BucketSlot& found = _buckets[slot];
    for (std::uint32_t p = found.start; p < found.start + found.count; ++p) {
        const Place& at = _places[p];
        InteractableObject* object = _objects[at.entry].Get();
        // A bucket holds the places of a whole unit square on all floors, so floor and exact
        // position still have to be tested.
        if (!object || object->CurrentFloor != floor || !SamePosition(at.at, pos)) continue;
        // An extra cell counts if the object is bigger and its own position has not matched
        // already, which mirrors the continue in the full walk. The bounds test covers a Positions
        // list that has shrunk since the plan's comparison.
        if (at.extra < 0) {
            own(*object);
        } else if (const auto extra = static_cast<size_t>(at.extra);
                   object->IsBigger && !SamePosition(_positions[at.entry], pos) && extra < object->Positions.size() &&
                   object->Positions[extra]) {
            f(*object);
        }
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

// Null for an index out of range, which includes any index before GetFloors has run or after a
// level edit has emptied the floors.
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
        // One unit down raises the order as much as ten units to the right: (1.5, 2) gives 15 -
        // 200 = -185 and (1.5, 1) gives -85, so the lower object is drawn in front.
        group->sortingOrder = static_cast<int>(std::trunc(10.0f * p.x - 100.0f * p.y));
    }
    _floors.clear();
    _objects.clear();
    ListChanged();
}

// Works on local positions, so where the container stands does not matter. With isFlipX an x of 2
// becomes -2, without it a y of 1 becomes 3.5; the same flip run twice restores the layout.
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
    ListChanged();
}

// The delayed refresh is killed because its collection would replace the restored entries and
// their order. The floors and each object's CurrentFloor are left as they are.
void ObjectManager::RestoreObjects(const std::vector<InteractableObject*>& objects) {
    _delayTween.Kill();
    _objects.assign(objects.begin(), objects.end());
    ListChanged();
}
} // namespace game
