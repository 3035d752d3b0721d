#include "game/level/RoomStateKeeper.h"

#include <algorithm>
#include <bit>
#include <functional>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/data/Template.h"
#include "engine/render/SortingGroup.h"
#include "game/core/DebugHelper.h"
#include "game/grid/GridManager.h"
#include "game/grid/InputController.h"
#include "game/grid/ObjectManager.h"
#include "game/grid/PlayerMovement.h"
#include "game/level/Room.h"
#include "game/objects/Collectible.h"
#include "game/objects/InteractableObject.h"
#include "game/objects/MovingBlock.h"

namespace game {

namespace {

// Bumped whenever the layout below changes: a state of another layout is refused.
constexpr std::int32_t kFormat = 0x52530001;
// Codes for objects: slots count from 0, later objects follow the last slot, none is -1, the
// figure -2 and fixed children run down from -3.
constexpr int kFigureCode = -2;
constexpr int kNoCode = -1;

// An object's own part of the tree: itself and its children, without other objects of the
// grid (a chest's treasure is an object of its own).
void WalkOwn(eng::GameObject& root, const std::function<void(eng::GameObject&)>& visit) {
    // Parent before children, in child order. The position in this walk serves as a node's number
    // in places and looks, so a change of order here would make captured states unreadable.
    visit(root);
    eng::Transform* t = root.transform();
    for (int i = 0; i < t->childCount(); ++i) {
        eng::GameObject* child = t->GetChild(i)->gameObject();
        if (child->GetComponent<InteractableObject>()) continue;
        WalkOwn(*child, visit);
    }
}

InteractableObject* ObjectOf(eng::GameObject* object) {
    return object ? object->GetComponent<InteractableObject>() : nullptr;
}

} // namespace

RoomStateKeeper::RoomStateKeeper(Room& room) : _room(room) {}

// Prefers the figure the room spawned or adopted; only without one is the room's own tree
// searched.
PlayerMovement* RoomStateKeeper::Figure() const {
    if (eng::GameObject* player = _room.player()) return player->GetComponent<PlayerMovement>();
    return _room.GetComponentInChildren<PlayerMovement>(true);
}

// Empty references are left out, so an index into this list counts live containers and can differ
// from the floor number: with the second of three gone, the third has index 1.
std::vector<eng::Transform*> RoomStateKeeper::Containers() const {
    std::vector<eng::Transform*> containers;
    if (ObjectManager* registry = _room.objectManager.Get())
        for (const auto& floor : registry->floors())
            if (floor) containers.push_back(floor.Get());
    return containers;
}

// Runs once, at the first capture or restore. The order in which objects are met here becomes
// their slot number for the keeper's lifetime, so anything taken before this point has no slot and
// cannot be brought back.
void RoomStateKeeper::Track() {
    if (_tracked) return;
    _tracked = true;
    _spares = eng::GameObject::Create("RestStateSpares", _room.transform());
    // Copies kept for revival stay under an inactive parent, outside the floor containers, so
    // neither the searches for later objects nor the rest check meets them.
    _spares->SetActive(false);
    const PlayerMovement* figure = Figure();
    for (eng::Transform* container : Containers()) {
        for (int i = 0; i < container->childCount(); ++i) {
            eng::GameObject* child = container->GetChild(i)->gameObject();
            // The figure has a code of its own and must not be listed among the fixed children as
            // well.
            if (figure && child == figure->gameObject()) continue;
            if (!child->GetComponent<InteractableObject>()) _fixed.emplace_back(child);
        }
        std::vector<InteractableObject*> objects;
        container->gameObject()->GetComponentsInChildren<InteractableObject>(objects, true);
        for (InteractableObject* object : objects) {
            eng::GameObject* owner = object->gameObject();
            // An object with several interactable components still gets one slot, and a container
            // is never an object of itself.
            if (_slotOf.contains(owner) || owner == container->gameObject()) continue;
            Slot slot;
            slot.object = owner;
            // What can vanish during play needs something to come back from.
            if (dynamic_cast<Collectible*>(object) || dynamic_cast<MovingBlock*>(object))
                slot.spare = eng::Instantiate(owner, _spares->transform());
            _slotOf[owner] = static_cast<int>(_slots.size());
            _slots.push_back(std::move(slot));
        }
    }
}

// The map is keyed by address, and an entry outlives its object. Comparing with the slot's
// reference rejects such a stale entry, even when a new object has been given the old address.
int RoomStateKeeper::SlotOf(const eng::GameObject* object) const {
    auto it = _slotOf.find(object);
    if (it == _slotOf.end() || _slots[it->second].object.Get() != object) return -1;
    return it->second;
}

eng::GameObject* RoomStateKeeper::ObjectInSlot(int slot) const {
    if (slot < 0 || slot >= static_cast<int>(_slots.size())) return nullptr;
    return _slots[slot].object.Get();
}

// Finds objects that came into being after Track, such as ones spawned during play. Their order in
// the returned list matters: it decides their codes within one state.
std::vector<eng::GameObject*> RoomStateKeeper::LaterObjects() const {
    std::vector<eng::GameObject*> later;
    for (eng::Transform* container : Containers()) {
        std::vector<InteractableObject*> objects;
        container->gameObject()->GetComponentsInChildren<InteractableObject>(objects, true);
        for (InteractableObject* object : objects) {
            eng::GameObject* owner = object->gameObject();
            if (owner == container->gameObject() || SlotOf(owner) >= 0) continue;
            if (std::find(later.begin(), later.end(), owner) == later.end()) later.push_back(owner);
        }
    }
    return later;
}

// Gives the number of an object's kind, identified by type name and object name. The first object
// of a kind is copied as the spare for all of them; differences between individuals are saved in
// the state itself. Entries are not removed, so a number in an old state keeps its meaning.
int RoomStateKeeper::PrototypeOf(eng::GameObject& object) {
    const InteractableObject* kind = ObjectOf(&object);
    const std::string key = std::string(kind ? kind->TypeName() : "") + "/" + object.Name();
    for (size_t i = 0; i < _prototypes.size(); ++i)
        if (_prototypes[i].key == key) return static_cast<int>(i);
    _prototypes.push_back({key, eng::Instantiate(&object, _spares->transform())});
    return static_cast<int>(_prototypes.size()) - 1;
}

// With 10 slots and 2 later objects, the slots are 0 to 9, the later ones 10 and 11, and the first
// two fixed children -3 and -4. objectOfCode in Restore is the inverse, so both must change
// together.
int RoomStateKeeper::CodeOf(const eng::GameObject* object, const std::vector<eng::GameObject*>& later) const {
    if (!object) return kNoCode;
    if (const int slot = SlotOf(object); slot >= 0) return slot;
    if (auto it = std::find(later.begin(), later.end(), object); it != later.end())
        return static_cast<int>(_slots.size() + (it - later.begin()));
    const PlayerMovement* figure = Figure();
    if (figure && figure->gameObject() == object) return kFigureCode;
    for (size_t i = 0; i < _fixed.size(); ++i)
        if (_fixed[i].Get() == object) return -3 - static_cast<int>(i);
    return kNoCode;
}

// The figure, the global input switch, the registry and each object in the containers must all be
// quiet. A pending refresh counts as motion because the registry's list, which is part of the
// state, is still about to change.
bool RoomStateKeeper::IsAtRest() const {
    const PlayerMovement* figure = Figure();
    if (!figure || !figure->IsAtRest() || !InputController::CanMove) return false;
    ObjectManager* registry = _room.objectManager.Get();
    if (!registry || registry->HasPendingRefresh()) return false;
    for (eng::Transform* container : Containers()) {
        std::vector<InteractableObject*> objects;
        container->gameObject()->GetComponentsInChildren<InteractableObject>(objects, true);
        for (const InteractableObject* object : objects)
            if (!object->IsAtRest()) return false;
    }
    return true;
}

// Writes six words: how the parent is found (kind, a, b) and the local position. Kind 1 is a
// direct child of container a; kind 2 hangs under node b of the object with code a; kind 0 is a
// parent that could not be named, which LoadPlace leaves as it is.
void RoomStateKeeper::PutPlace(RestStateWriter& out, eng::GameObject& object,
                               const std::vector<eng::GameObject*>& later) const {
    eng::Transform* t = object.transform();
    eng::Transform* parent = t->parent();
    int kind = 0, a = 0, b = 0;
    const std::vector<eng::Transform*> containers = Containers();
    if (auto it = std::find(containers.begin(), containers.end(), parent); parent && it != containers.end()) {
        kind = 1;
        a = static_cast<int>(it - containers.begin());
    } else {
        // Held by another object (a chest's treasure, a table's item): by that object's own part.
        for (eng::Transform* up = parent; up && kind == 0; up = up->parent()) {
            // Climbs to the nearest object above. An item under the second node of the object in
            // slot 4 is written as 2, 4, 1, since nodes count from 0.
            eng::GameObject* holder = up->gameObject();
            if (!ObjectOf(holder)) continue;
            const int code = CodeOf(holder, later);
            // A holder that is neither a slot nor a later object cannot be found again through
            // ParentFromCode, so the kind stays 0.
            if (code < 0) break;
            int index = 0;
            WalkOwn(*holder, [&](eng::GameObject& node) {
                if (node.transform() == parent) {
                    kind = 2;
                    a = code;
                    b = index;
                }
                ++index;
            });
            break;
        }
    }
    out.Put(kind);
    out.Put(a);
    out.Put(b);
    // Exact bits of the local place: a world position set back would pick up rounding.
    const glm::vec3 p = t->localPosition();
    out.PutFloat(p.x);
    out.PutFloat(p.y);
    out.PutFloat(p.z);
}

// Writes the node count, one activity bit per node, then a layer number and an order for each
// sorting group. Forty nodes take two activity words, and node 33 is bit 1 of the second.
void RoomStateKeeper::PutLook(RestStateWriter& out, eng::GameObject& object) const {
    std::vector<std::int32_t> active;
    std::vector<std::int32_t> sorting;
    int count = 0;
    WalkOwn(object, [&](eng::GameObject& node) {
        if (count % 32 == 0) active.push_back(0);
        if (node.activeSelf()) active.back() |= static_cast<std::int32_t>(1u << (count % 32));
        ++count;
        if (auto* group = node.GetComponent<eng::SortingGroup>()) {
            auto& layers = const_cast<std::vector<std::string>&>(_layers);
            auto it = std::find(layers.begin(), layers.end(), group->sortingLayerName);
            // New layer names go to the end, so numbers in states captured earlier still point to
            // the same name.
            if (it == layers.end()) it = layers.insert(layers.end(), group->sortingLayerName);
            sorting.push_back(static_cast<std::int32_t>(it - layers.begin()));
            sorting.push_back(group->sortingOrder);
        }
    });
    out.Put(count);
    for (std::int32_t w : active) out.Put(w);
    out.Put(static_cast<std::int32_t>(sorting.size()));
    for (std::int32_t w : sorting) out.Put(w);
}

// Place, look, own words: Restore's load reads them in this order. The object's own words have no
// length in front, so its LoadRestState must read as many as SaveRestState wrote, or everything
// after it is misread.
void RoomStateKeeper::PutObject(RestStateWriter& out, eng::GameObject& object,
                                const std::vector<eng::GameObject*>& later) const {
    PutPlace(out, object, later);
    PutLook(out, object);
    if (const InteractableObject* kind = ObjectOf(&object)) kind->SaveRestState(out);
}

RoomState RoomStateKeeper::Capture() {
    Track();
    RoomState state;
    RestStateWriter out(state, *this);
    const std::vector<eng::GameObject*> later = LaterObjects();
    PlayerMovement* figure = Figure();

    out.Put(kFormat);
    out.Put(_room.coinsTaken());
    out.Put(static_cast<std::int32_t>(_slots.size()));
    for (const Slot& slot : _slots) out.Put(static_cast<bool>(slot.object));
    out.Put(static_cast<std::int32_t>(later.size()));
    for (eng::GameObject* object : later) out.Put(PrototypeOf(*object));
    out.Put(figure != nullptr);

    // Wall and lava layers a switch may turn on and off.
    if (GridManager* grid = _room.gridManager.Get()) {
        std::vector<eng::Transform*> stack{grid->transform()};
        std::vector<std::int32_t> bits;
        int count = 0;
        while (!stack.empty()) {
            eng::Transform* t = stack.back();
            stack.pop_back();
            if (count % 32 == 0) bits.push_back(0);
            if (t->gameObject()->activeSelf()) bits.back() |= static_cast<std::int32_t>(1u << (count % 32));
            ++count;
            for (int i = t->childCount() - 1; i >= 0; --i) stack.push_back(t->GetChild(i));
        }
        out.Put(count);
        for (std::int32_t w : bits) out.Put(w);
    } else {
        out.Put(0);
    }

    for (const Slot& slot : _slots)
        if (slot.object) PutObject(out, *slot.object, later);
    for (eng::GameObject* object : later) PutObject(out, *object, later);
    if (figure) {
        PutPlace(out, *figure->gameObject(), later);
        PutLook(out, *figure->gameObject());
        figure->SaveRestState(out);
    }

    std::vector<std::int32_t> registered;
    if (ObjectManager* registry = _room.objectManager.Get())
        for (const auto& object : registry->objects())
            if (object) registered.push_back(CodeOf(object->gameObject(), later));
    out.Put(static_cast<std::int32_t>(registered.size()));
    for (std::int32_t code : registered) out.Put(code);

    for (eng::Transform* container : Containers()) {
        std::vector<std::int32_t> order;
        for (int i = 0; i < container->childCount(); ++i)
            if (container->GetChild(i)->gameObject()->IsAlive())
                order.push_back(CodeOf(container->GetChild(i)->gameObject(), later));
        out.Put(static_cast<std::int32_t>(order.size()));
        for (std::int32_t code : order) out.Put(code);
    }
    return state;
}

// Inverse of the first three words of PutPlace. Null means that the object keeps the parent it
// has.
eng::Transform* RoomStateKeeper::ParentFromCode(int kind, int a, int b,
                                                const std::vector<eng::GameObject*>& later) const {
    if (kind == 1) {
        const std::vector<eng::Transform*> containers = Containers();
        return a >= 0 && a < static_cast<int>(containers.size()) ? containers[a] : nullptr;
    }
    if (kind != 2) return nullptr;
    eng::GameObject* holder = nullptr;
    // A negative code also lands here, and ObjectInSlot turns it into null. From the slot count
    // upward the code selects a later object, whose entry may itself be null.
    if (a < static_cast<int>(_slots.size()))
        holder = ObjectInSlot(a);
    else if (a - _slots.size() < later.size())
        holder = later[a - _slots.size()];
    if (!holder) return nullptr;
    eng::Transform* found = nullptr;
    int index = 0;
    WalkOwn(*holder, [&](eng::GameObject& node) {
        if (index++ == b) found = node.transform();
    });
    return found;
}

// All six words are read before anything is decided, so the reader stays in step even when the
// parent is not found. The local position is set last because it is relative to the parent just
// chosen.
void RoomStateKeeper::LoadPlace(RestStateReader& in, eng::GameObject& object,
                                const std::vector<eng::GameObject*>& later) const {
    const int kind = in.Get();
    const int a = in.Get();
    const int b = in.Get();
    glm::vec3 p;
    p.x = in.GetFloat();
    p.y = in.GetFloat();
    p.z = in.GetFloat();
    eng::Transform* t = object.transform();
    if (eng::Transform* parent = ParentFromCode(kind, a, b, later); parent && parent != t->parent())
        t->SetParent(parent, false);
    t->SetLocalPosition(p);
}

void RoomStateKeeper::LoadLook(RestStateReader& in, eng::GameObject& object) const {
    const int count = in.Get();
    std::vector<std::int32_t> active(static_cast<size_t>((std::max(count, 0) + 31) / 32));
    for (std::int32_t& w : active) w = in.Get();
    const int sortingWords = in.Get();
    std::vector<std::int32_t> sorting(static_cast<size_t>(std::max(sortingWords, 0)));
    for (std::int32_t& w : sorting) w = in.Get();
    // The look of the whole part first, then the flags: a child's activation may look up.
    int index = 0;
    size_t group = 0;
    std::vector<std::pair<eng::GameObject*, bool>> flags;
    WalkOwn(object, [&](eng::GameObject& node) {
        if (index < count)
            flags.emplace_back(&node, (std::bit_cast<std::uint32_t>(active[index / 32]) >> (index % 32)) & 1u);
        ++index;
        if (auto* g = node.GetComponent<eng::SortingGroup>(); g && group + 1 < sorting.size()) {
            const int layer = sorting[group];
            if (layer >= 0 && layer < static_cast<int>(_layers.size())) g->sortingLayerName = _layers[layer];
            g->sortingOrder = sorting[group + 1];
            group += 2;
        }
    });
    for (auto& [node, on] : flags)
        if (node->activeSelf() != on) node->SetActive(on);
}

// Copies a spare back into play. Names are part of the key by which later objects are matched, so
// the copy takes the spare's.
eng::GameObject* RoomStateKeeper::Revive(eng::GameObject& spare, eng::Transform* parent) {
    eng::GameObject* copy = eng::Instantiate(&spare, parent);
    if (copy) copy->SetName(spare.Name());
    return copy;
}

// Works in passes over one reader: settle which objects exist, set the grid's layers, load the
// bodies, then the registry and the child order. Objects are made before any body is read because
// a place or link may refer to an object further down the list.
void RoomStateKeeper::Restore(const RoomState& state) {
    Track();
    RestStateReader in(state.words(), *this);
    // A wrong format returns before the coins or any object are touched.
    if (in.Get() != kFormat) {
        DebugHelper::Error("RestoreState: not a rest state of this room");
        return;
    }
    const std::vector<eng::Transform*> containers = Containers();
    // A temporary home for revived objects; LoadPlace moves them to their real parent when the
    // state names one.
    eng::Transform* anyContainer = containers.empty() ? _room.transform() : containers.front();
    _room.SetCoinsTaken(in.Get());

    const int slotCount = in.Get();
    if (slotCount != static_cast<int>(_slots.size())) {
        DebugHelper::Error("RestoreState: the state is of another map");
        return;
    }
    std::vector<eng::GameObject*> fresh;
    // By the state, not by the Refs: a destroyed object lives on until the end of the frame.
    std::vector<bool> inState;
    for (Slot& slot : _slots) {
        const bool alive = in.GetBool();
        inState.push_back(alive);
        // Four cases: present in both is kept, missing now is revived from its spare, present only
        // now is destroyed, absent in both needs nothing. One that is missing and has no spare is
        // reported when its body is due.
        if (alive && !slot.object && slot.spare) {
            slot.object = Revive(*slot.spare, anyContainer);
            if (slot.object) {
                // Has to be registered before LaterObjects is called, or the revived object would
                // count as a later one and could be destroyed as a leftover.
                _slotOf[slot.object.Get()] = static_cast<int>(&slot - _slots.data());
                fresh.push_back(slot.object.Get());
            }
        } else if (!alive && slot.object) {
            // Destroyed at once rather than at the end of the frame, so the searches and the
            // sibling order below do not meet it.
            eng::Engine::Current().DestroyImmediate(slot.object.Get());
        }
    }

    // Later objects: reuse what is there by kind, make what is missing, drop the rest.
    std::vector<eng::GameObject*> current = LaterObjects();
    // One entry per later object of the state, null until filled. The positions are the ones the
    // codes refer to, so an entry that cannot be filled stays as a gap.
    std::vector<eng::GameObject*> later(static_cast<size_t>(std::max(0, in.Get())), nullptr);
    for (eng::GameObject*& object : later) {
        const int prototype = in.Get();
        if (prototype < 0 || prototype >= static_cast<int>(_prototypes.size())) continue;
        const std::string& key = _prototypes[prototype].key;
        auto match = std::find_if(current.begin(), current.end(), [&](eng::GameObject* o) {
            const InteractableObject* kind = ObjectOf(o);
            return o && std::string(kind ? kind->TypeName() : "") + "/" + o->Name() == key;
        });
        if (match != current.end()) {
            // The match is struck from the list, so it cannot serve a second entry and is not
            // destroyed as a leftover.
            object = *match;
            *match = nullptr;
        } else if (_prototypes[prototype].spare) {
            object = Revive(*_prototypes[prototype].spare, anyContainer);
            if (object) fresh.push_back(object);
        }
    }
    // What no entry claimed did not exist when the state was taken.
    for (eng::GameObject* leftover : current)
        if (leftover) eng::Engine::Current().DestroyImmediate(leftover);

    const bool hadFigure = in.GetBool();
    if (GridManager* grid = _room.gridManager.Get()) {
        const int count = in.Get();
        std::vector<std::int32_t> bits(static_cast<size_t>((std::max(count, 0) + 31) / 32));
        for (std::int32_t& w : bits) w = in.Get();
        std::vector<eng::Transform*> stack{grid->transform()};
        // The same parent-first walk as in Capture. Each node's children are pushed whether it is
        // on or off, so switching layers does not disturb the numbering.
        for (int index = 0; !stack.empty() && index < count; ++index) {
            eng::Transform* t = stack.back();
            stack.pop_back();
            const bool on = (std::bit_cast<std::uint32_t>(bits[index / 32]) >> (index % 32)) & 1u;
            if (t->gameObject()->activeSelf() != on) t->gameObject()->SetActive(on);
            for (int i = t->childCount() - 1; i >= 0; --i) stack.push_back(t->GetChild(i));
        }
    } else {
        // Takes the zero that Capture writes for a room without a grid.
        in.Get();
    }

    auto load = [&](eng::GameObject* object) {
        // The place comes before Initialize, so a revived object starts from its captured
        // position. Look and own words come after it, so they overwrite whatever initialising set.
        LoadPlace(in, *object, later);
        InteractableObject* kind = ObjectOf(object);
        if (kind && !kind->IsInitialize() && std::find(fresh.begin(), fresh.end(), object) != fresh.end())
            kind->Initialize();
        LoadLook(in, *object);
        if (kind) kind->LoadRestState(in);
    };
    for (size_t i = 0; i < _slots.size(); ++i) {
        // Bodies were written only for slots marked alive, so the state's flags, not the current
        // references, decide whether one is read.
        if (!inState[i]) continue;
        if (eng::GameObject* object = _slots[i].object.Get()) {
            load(object);
        } else {
            // Restoring stops here because the missing object's own words have no stored length
            // and so cannot be skipped.
            DebugHelper::Error("RestoreState: an object of the state cannot be rebuilt");
            return;
        }
    }
    for (eng::GameObject* object : later)
        if (object) load(object);
    // The figure is not rebuilt from a spare: its body can be loaded only into one the room
    // already has.
    PlayerMovement* figure = Figure();
    if (hadFigure && figure) {
        LoadPlace(in, *figure->gameObject(), later);
        LoadLook(in, *figure->gameObject());
        figure->LoadRestState(in);
    } else if (hadFigure) {
        DebugHelper::Error("RestoreState: the room has no figure to put back");
        return;
    }

    // Inverse of CodeOf. With three fixed children, -5 gives index -3 - (-5) = 2, the last of
    // them, and -6 gives null.
    auto objectOfCode = [&](int code) -> eng::GameObject* {
        if (code >= 0 && code < static_cast<int>(_slots.size())) return ObjectInSlot(code);
        if (code >= static_cast<int>(_slots.size()) && code - _slots.size() < later.size())
            return later[code - _slots.size()];
        if (code == kFigureCode) return figure ? figure->gameObject() : nullptr;
        if (code <= -3 && static_cast<size_t>(-3 - code) < _fixed.size()) return _fixed[-3 - code].Get();
        return nullptr;
    };
    std::vector<InteractableObject*> registered;
    // Each code is read even when it leads to no object; those entries are simply left out of the
    // registry, and the rest keep their captured order.
    const int registeredCount = in.Get();
    for (int i = 0; i < registeredCount; ++i)
        if (InteractableObject* object = ObjectOf(objectOfCode(in.Get()))) registered.push_back(object);
    if (ObjectManager* registry = _room.objectManager.Get()) registry->RestoreObjects(registered);

    // Children in the captured order: the next collection walks them in it.
    for (eng::Transform* container : containers) {
        const int count = in.Get();
        for (int i = 0; i < count; ++i) {
            // Moving each child to the end in turn leaves them in captured order. From C, A, B
            // with A, B, C captured, the steps are C, B, A, then C, A, B, then A, B, C. Children
            // without a code are not moved and drift to the front.
            eng::GameObject* child = objectOfCode(in.Get());
            if (child && child->IsAlive() && child->transform()->parent() == container)
                child->transform()->SetSiblingIndex(container->childCount() - 1);
        }
    }
}

} // namespace game
