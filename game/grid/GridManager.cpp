#include "game/grid/GridManager.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/data/FieldVisitor.h"
#include "engine/tilemap/Grid.h"
#include "engine/tilemap/Tilemap.h"
#include "game/core/DebugHelper.h"
#include "game/core/Extension.h"
#include "game/grid/ObjectManager.h"
#include "game/grid/PlayerMovement.h"
#include "game/grid/ProbeSpace.h"
#include "game/objects/IFence.h"
#include "game/objects/IStandOn.h"
#include "game/objects/InteractableObject.h"
#include "game/objects/Lava.h"
#include "game/objects/MovingBlock.h"
#include "game/objects/SinkPad.h"
#include "game/objects/Stairs.h"
#include "game/objects/Wall.h"

namespace game {

namespace {

// A chain of triggered fences that points back at itself must not hold the probe forever.
constexpr int kMaxFenceChain = 32;

// Compares the squared distance, so two vectors count as the same when they lie less than about
// 0.00001 apart.
bool SameVector(glm::vec2 a, glm::vec2 b) {
    const glm::vec2 d = a - b;
    return glm::dot(d, d) < 9.99999944e-11f;
}

// Holds for the two unit vectors only. A fall direction such as (1, -1) is not horizontal, so it
// is neither mirrored nor given the sideways row shifts in CheckFloor.
bool IsHorizontal(glm::vec2 dir) { return SameVector(dir, {1.0f, 0.0f}) || SameVector(dir, {-1.0f, 0.0f}); }

// A null object gives false, because dynamic_cast of null is null. CheckFloor relies on this when
// nothing stands on the cell.
bool IsMovingBlock(const InteractableObject* object) { return dynamic_cast<const MovingBlock*>(object) != nullptr; }

// Stairs of the floor below that lead to `floor` (either way) carry a figure standing on them there.
bool StairsHold(const InteractableObject* object, int floor) {
    const auto* stairs = dynamic_cast<const Stairs*>(object);
    return stairs && (stairs->_targetFloorIndex == floor || stairs->currentFloor() == floor);
}

// Needs a non-null object, so callers rule out the empty cell first.
bool HasSinkPad(const InteractableObject* object) { return object->gameObject()->GetComponent<SinkPad>() != nullptr; }

// Gives null both for an index outside the list and for an empty reference, so callers need one
// test for "no such layer".
template <class List>
auto* At(const List& list, int index) {
    return index >= 0 && static_cast<size_t>(index) < list.size() ? list[index].Get() : nullptr;
}

} // namespace

// Visits the scene-set fields only. The mirroring flag and the floor renderer list are derived
// from them and the transform in Awake.
void GridManager::Reflect(eng::FieldVisitor& f) {
    f("grid", grid);
    f("floors", floors);
    f("walls", walls);
    f("lavaTiles", lavaTiles);
    f("objectManager", objectManager);
    f("CurrentFloor", CurrentFloor);
}

void GridManager::Awake() {
    // This is the one place the flag is set, so a later flip of the transform does not change it.
    _isMirrorX = transform()->localScale().x < 0.0f;
    for (const auto& floor : floors) _floorRenderers.push_back(floor);

    std::vector<InteractableObject*> onLayer;
    // An object's floor is the index of the wall layer it hangs under. The lava loop further down
    // numbers only the component on the layer itself, not its children.
    for (size_t j = 0; j < walls.size(); ++j) {
        eng::Tilemap* layer = walls[j].Get();
        if (!layer) continue;
        if (auto* own = layer->GetComponent<InteractableObject>()) own->CurrentFloor = static_cast<int>(j);
        onLayer.clear();
        layer->gameObject()->GetComponentsInChildren<InteractableObject>(onLayer);
        for (InteractableObject* object : onLayer) object->CurrentFloor = static_cast<int>(j);
    }
    for (size_t k = 0; k < lavaTiles.size(); ++k)
        if (eng::Tilemap* layer = lavaTiles[k].Get())
            if (auto* own = layer->GetComponent<InteractableObject>()) own->CurrentFloor = static_cast<int>(k);
}

// --- cell arithmetic ---

glm::ivec3 GridManager::CellOf(glm::vec2 world) const {
    const glm::vec3 p(world, 0.0f);
    return grid ? grid->WorldToCell(p) : eng::Grid::LocalToCell(p, eng::Grid::kDefaultCellSize);
}

eng::Tilemap* GridManager::FloorLayer(int floor) const { return At(floors, floor); }

glm::vec2 GridManager::CenterOf(glm::ivec3 cell, int floor) const {
    // Tries the floor's layer, then the grid, then the default cell size, so a bad floor index
    // still yields a position.
    if (const eng::Tilemap* layer = FloorLayer(floor)) return glm::vec2(layer->GetCellCenterWorld(cell));
    if (grid) return glm::vec2(grid->GetCellCenterWorld(cell));
    return glm::vec2(eng::Grid::CellCenterLocal(cell, eng::Grid::kDefaultCellSize));
}

GridManager::GridManager() : _space(std::make_unique<ProbeSpace>()) {}

// Defined here because the header only forward-declares ProbeSpace, and unique_ptr needs the
// complete type to delete it.
GridManager::~GridManager() = default;

// Only the outermost scope refreshes the space and starts a plan; nested ones just raise the
// count. The remembered plain cell is dropped because the level may have changed since the
// previous plan.
GridManager::PlanScope::PlanScope(GridManager& grid) : _grid(grid), _objects(grid.objectManager.Get()) {
    if (_grid._plans++ > 0) return;
    _grid._space->Refresh(_grid);
    _grid._space->StartPlan();
    _grid._lastPlain.kept = false;
}

// The last scope to close ends the space's plan. The registry's own scope is a member, so it
// closes after this body has run.
GridManager::PlanScope::~PlanScope() {
    if (--_grid._plans == 0) _grid._space->EndPlan();
}

// Starts at the component's own object and climbs, searching the whole subtree at each level. The
// first hit therefore belongs to the nearest ancestor with a grid; null means that no ancestor has
// one.
GridManager* GridManager::OfRoom(const eng::Component& component) {
    for (eng::Transform* t = component.transform(); t; t = t->parent())
        if (auto* grid = t->gameObject()->GetComponentInChildren<GridManager>(true)) return grid;
    return nullptr;
}

glm::ivec3 GridManager::CellStep(glm::vec2 dir) const {
    // Halves go to the even neighbour.
    const glm::ivec3 step(static_cast<int>(std::nearbyint(dir.x)), static_cast<int>(std::nearbyint(dir.y)), 0);
    // In a mirrored room, world right is towards smaller cell x, so (1, 0) becomes the cell step
    // (-1, 0). Vertical and diagonal directions keep their sign.
    return CanMirrorPosition(dir) ? -step : step;
}

bool GridManager::CanMirrorPosition(glm::vec2 dir) const { return _isMirrorX && IsHorizontal(dir); }

bool GridManager::CanMirrorPosition(glm::ivec2 dir) const { return CanMirrorPosition(glm::vec2(dir)); }

glm::vec2 GridManager::GetDirectionVector(Direction dir) const {
    switch (dir) {
    case Direction::Up: return {0.0f, 1.0f};
    case Direction::Right: return {1.0f, 0.0f};
    case Direction::Down: return {0.0f, -1.0f};
    case Direction::Left: return {-1.0f, 0.0f};
    default: return {0.0f, 0.0f};
    }
}

// The registry is asked by position, so callers pass a cell centre, usually from CenterOf. Without
// a registry every cell counts as empty.
InteractableObject* GridManager::ObjectAt(glm::vec2 pos, int floor) const {
    const ObjectManager* registry = objectManager.Get();
    return registry ? registry->GetObject(pos, floor) : nullptr;
}

ProbeSpace& GridManager::Space() const {
    // Outside a plan the space is brought up to date on every call; inside one, the state found by
    // the outermost scope is used.
    if (_plans == 0) _space->Refresh(*this);
    return *_space;
}

bool GridManager::HasWallTile(int f, const glm::ivec3& c) const { return Space().WallWithTile(f, c) != nullptr; }

// --- the probe ---

PlayerMoveStep GridManager::GetMovement(glm::vec2 position, Direction direction, int floorIndex, int moveStepIndex) {
    return GetMovement(position, GetDirectionVector(direction), floorIndex, moveStepIndex);
}

PlayerMoveStep GridManager::GetMovement(glm::vec2 position, glm::vec2 direction, int floorIndex, int moveStepIndex) {
    PlayerMoveStep step;
    Probe(position, direction, floorIndex, moveStepIndex, step);
    return step;
}

// Finds S and T, reads T once, and lets the rules fill the step. S stays the cell of the starting
// position even when moveStepIndex is 0 and the probe looks at that very cell.
void GridManager::Probe(glm::vec2 position, glm::vec2 direction, int floorIndex, int moveStepIndex,
                        PlayerMoveStep& step) {
    ProbeSpace& space = Space();
    glm::ivec3 S;
    const bool fromCentre = space.CellOf(position, S);
    glm::ivec3 T;
    space.CellAhead(position, fromCentre, S, direction, moveStepIndex, T);
    // Without a layer for the floor there is no cell centre to look for objects at; the floor
    // rule reports the bad floor.
    const bool known = space.floor(floorIndex) != nullptr;
    const glm::vec2 W = known ? space.CenterOf(T, floorIndex) : glm::vec2(0.0f);
    if (known) space.NoteCentre(W, T, floorIndex);
    const ProbeSpace::Reading cell = space.Read(floorIndex, T);
    // Most cells hold nothing but ground: the rules are only called for what is there.
    InteractableObject* there = known ? ObjectAt(W, floorIndex) : nullptr;
    const bool lavaListed = floorIndex >= 0 && static_cast<size_t>(floorIndex) < space.lavaCount();
    // The order is the priority: object, wall, lava, then ground. An object that answers with
    // HasChecked false does not settle the cell, and the next rules overwrite its step. CheckLava
    // is also called when the floor has no entry in the lava list, so that it can report the
    // count.
    const bool settled = (there && CheckObject(there, W, direction, step) && step.HasChecked) ||
                         (cell.wall && CheckWall(space, cell.wall, T, floorIndex, direction, step)) ||
                         ((cell.lava || !lavaListed) && CheckLava(space, cell.lava, T, floorIndex, direction, step));
    if (!settled) CheckFloor(space, cell.ground, T, W, floorIndex, direction, S, step);
    if (!step.HasChecked) DebugHelper::Error("Playermove in GridManager is still empty");
    if (const InteractableObject* hit = step.ObjectToHit.Get()) DebugHelper::Log("And I hit the object ", *hit);
}

// Every test comes before the first write to the step, so a caller can fall back to the full
// probes with its step intact. A floor without a layer or a lava entry is turned down here, which
// leaves the error reports to those probes.
bool GridManager::PlainSlide(glm::vec2 from, glm::vec2 direction, int floorIndex, PlayerMoveStep& step) {
    ProbeSpace& space = Space();
    const bool lavaListed = floorIndex >= 0 && static_cast<size_t>(floorIndex) < space.lavaCount();
    if (!space.floor(floorIndex) || !lavaListed || _canPassThroughLava) return false;
    glm::ivec3 S;
    const bool fromCentre = space.CellOf(from, S);
    glm::ivec3 T;
    space.CellAhead(from, fromCentre, S, direction, 1, T);
    auto plain = [&](const glm::ivec3& c) {
        const ProbeSpace::Reading cell = space.Read(floorIndex, c);
        return !cell.wall && !cell.lava && cell.ground;
    };
    // Within a plan nothing changes, so a run goes on from the cell the last plain slide found
    // plain without looking at it again.
    const bool ownKnown = _plans > 0 && _lastPlain.kept && _lastPlain.floor == floorIndex && _lastPlain.cell == S &&
                          _lastPlain.at == from;
    // The first probe's cell, the floor rule's look below, and the second probe's cell.
    const int L = std::max(0, floorIndex - 1);
    if (!ownKnown && (!plain(S) || ObjectAt(space.CenterOf(S, floorIndex), floorIndex))) return false;
    // Checked even for a remembered cell, because the previous slide looked at that cell on its
    // own floor only. On floor 0 both floors are the same, and the test above already covers it.
    if (L != floorIndex && ObjectAt(space.CenterOf(S, L), L)) return false;
    if (!plain(T)) return false;
    const glm::vec2 W = space.CenterOf(T, floorIndex);
    if (ObjectAt(W, floorIndex)) return false;
    space.NoteCentre(W, T, floorIndex);
    // Kept only inside a plan; outside one, the cell could change before the next call.
    _lastPlain = {_plans > 0, floorIndex, T, W};
    step.TargetPosition = W;
    step.ObjectToHit = nullptr;
    step.Direction = direction;
    step.PlayerState = PlayerState::Alive;
    step.MoveType = MoveType::Slide;
    step.FloorIndex = floorIndex;
    step.HasChecked = true;
    return true;
}

// True means that an untriggered object answered, not that its step is settled; Probe tests
// HasChecked for that.
bool GridManager::CheckObject(InteractableObject* there, glm::vec2 W, glm::vec2 dir, PlayerMoveStep& step) {
    InteractableObject* object = FindNotTriggeredObject(there, dir);
    if (!object) return false;
    ENG_LOG_INFO("I did get an object!");
    step = object->GetPlayerMove(dir);
    // A bigger object stops the figure a cell short, whatever its state.
    if (object->IsBigger) step.TargetPosition = W - dir;
    return true;
}

// Follows triggered fences to the object each one names for this direction and returns the first
// that is not triggered. A triggered object that is no fence ends the search with null, as does a
// chain of 32 links, and the cell is then treated as if it held no object.
InteractableObject* GridManager::FindNotTriggeredObject(InteractableObject* o, glm::vec2 dir) const {
    for (int links = 0; o && links < kMaxFenceChain; ++links) {
        if (!o->IsTriggered()) {
            DebugHelper::Log("FindNotTriggeredObject not triggered  ", o->gameObject()->Name());
            return o;
        }
        DebugHelper::Log("FindNotTriggeredObject is triggered  ", o->gameObject()->Name());
        auto* fence = dynamic_cast<IFence*>(o);
        o = fence ? fence->GetOtherInteractableObject(dir) : nullptr;
    }
    return nullptr;
}

// Takes the wall's own step but puts the target on the cell before the wall. Moving right into T
// (4, 2) stops at (3, 2), or at (5, 2) in a mirrored room, where right is towards smaller x. A
// wall layer without a Wall component does not stop the figure.
bool GridManager::CheckWall(const ProbeSpace& space, eng::Tilemap* layer, const glm::ivec3& T, int F, glm::vec2 dir,
                            PlayerMoveStep& step) {
    if (!layer || F >= static_cast<int>(floors.size())) return false;
    // A child wall layer may leave the component to the floor's wall layer above it.
    Wall* wall = layer->GetComponentInParent<Wall>();
    if (!wall) return false;
    const glm::ivec3 stop = T - CellStep(dir);
    step = wall->GetPlayerMove(dir);
    step.TargetPosition = space.CenterOf(stop, F);
    return step.HasChecked;
}

// Unlike a wall, lava lets the figure enter: the target is the lava cell itself. Meeting it also
// records the Lava component and raises _playerIsDying, which no code here lowers again. A tile on
// a layer without a Lava component is passed on to the floor rule.
bool GridManager::CheckLava(const ProbeSpace& space, bool lavaThere, const glm::ivec3& T, int F, glm::vec2 dir,
                            PlayerMoveStep& step) {
    if (F < 0 || F >= static_cast<int>(space.lavaCount())) {
        DebugHelper::ErrorFormat(" lavaTiles.Count {0} is wrong", space.lavaCount());
        return false;
    }
    eng::Tilemap* layer = space.lava(F);
    if (!lavaThere || _canPassThroughLava) return false;
    Lava* lava = layer->GetComponent<Lava>();
    if (!lava) return false;
    _tempObject = lava;
    ENG_LOG_INFO("There is lava!");
    step = lava->GetPlayerMove(dir);
    step.TargetPosition = glm::vec2(layer->GetCellCenterWorld(T));
    _playerIsDying = true;
    return step.HasChecked;
}

void GridManager::CheckFloor(ProbeSpace& space, bool groundThere, const glm::ivec3& T, glm::vec2 W, int F,
                             glm::vec2 dir, const glm::ivec3& S, PlayerMoveStep& step) {
    eng::Tilemap* floor = space.floor(F);
    if (!floor) {
        DebugHelper::ErrorFormat(" floors.Count {0} is wrong", floors.size());
        step = PlayerMoveStep{};
        return;
    }
    const int L = std::max(0, F - 1); // floor 0 is its own floor below
    const bool horizontal = IsHorizontal(dir);
    const InteractableObject* startObject = ObjectAt(space.CenterOf(S, L), L);
    const bool onBlock = IsMovingBlock(startObject);

    // Every field is written: the earlier rules may have left a step they did not settle.
    auto made = [&](const glm::ivec3& cell, glm::vec2 direction, MoveType moveType) {
        step.TargetPosition = cell == T ? W : space.CenterOf(cell, F);
        step.ObjectToHit = nullptr;
        step.Direction = direction;
        step.PlayerState = PlayerState::Alive;
        step.MoveType = moveType;
        step.FloorIndex = F;
        step.HasChecked = true;
    };

    if (groundThere) {
        // Standing on a block of the floor below lifts the figure a row.
        made(onBlock ? T + glm::ivec3(0, 1, 0) : T, dir, MoveType::Slide);
        return;
    }
    if (T == S && StairsHold(startObject, F)) {
        // The figure's own cell, on stairs that lead to this floor: they hold it here as ground
        // would, so it goes on along this floor. Falling from them would look at the floor below
        // from a cell behind the figure and could send it against the swipe.
        made(T, dir, MoveType::Slide);
        return;
    }

    const bool wallBelow = space.WallWithTile(L, T) != nullptr;
    const glm::ivec3 P = horizontal ? T - glm::ivec3(0, 1, 0) : T;
    InteractableObject* below = ObjectAt(space.CenterOf(P, L), L);

    if (IsMovingBlock(below)) {
        // Onto the block; the figure still counts as on this floor.
        made(T, {dir.x, -1.0f}, MoveType::Jump);
        step.TargetPosition = glm::vec2(below->transform()->position());
        return;
    }
    InteractableObject* pushable = below && below->InteractableType == InteractableType::PushableBlock ? below
                                                                                                       : nullptr;

    if (!below && onBlock) {
        // From the block back onto the ground of this floor.
        const glm::ivec3 Q = horizontal ? T + glm::ivec3(0, 1, 0) : T;
        if (floor->HasTile(Q)) {
            made(Q, dir, MoveType::Jump);
            return;
        }
    }

    if ((!wallBelow || horizontal) && !pushable) {
        if (!horizontal && L == F) {
            // Floor 0 is its own floor below: falling here would look at this very cell again.
            ENG_LOG_WARN("Nothing holds the figure at cell ({}, {}) of floor 0; it stops at ({}, {})", T.x, T.y, S.x,
                         S.y);
            made(S, dir, MoveType::Slide);
            step.PlayerState = PlayerState::Stop;
            return;
        }
        glm::ivec3 C = T;
        glm::vec2 fallDir = dir;
        int k = 0;
        if (horizontal) {
            // The swipe's world x, not the mirrored cell step.
            C.x -= static_cast<int>(dir.x);
            fallDir = {dir.x, -1.0f};
            k = 1;
        }
        Probe(space.CenterOf(C, L), fallDir, L, k, step);
        step.Direction = fallDir;
        step.MoveType = MoveType::Jump;
        step.FloorIndex = L;
        if (!horizontal) step.PlayerState = PlayerState::Falling;
        return;
    }

    // Held up by a wall or a block below: the figure hops onto it and stays on this floor.
    if (!CheckObject(ObjectAt(W, F), W, dir, step)) step = PlayerMoveStep{};
    step.TargetPosition = W;
    step.ObjectToHit = pushable;
    step.Direction = dir;
    step.MoveType = MoveType::Jump;
    step.FloorIndex = F;
    step.HasChecked = true;
}

// --- other queries ---

eng::Tilemap* GridManager::GetLowerFloor(int amount, int currentFloor) const {
    // Clamped to the ground floor: three below floor 1 is floor 0. GetHigherFloor does not clamp
    // and gives null outside the list.
    return FloorLayer(std::max(0, currentFloor - amount));
}

eng::Tilemap* GridManager::GetHigherFloor(int amount, const PlayerMovement& player) const {
    return FloorLayer(player.CurrentFloor() + amount);
}

eng::Transform* GridManager::GetFloorTransformByFloorIndex(int floorIndex) const {
    const eng::Tilemap* layer = FloorLayer(floorIndex);
    return layer ? layer->transform() : nullptr;
}

eng::Transform* GridManager::GetInteractTransformByFloorIndex(int floorIndex) const {
    return objectManager ? objectManager->GetFloorTransformByIndex(floorIndex) : nullptr;
}

IStandOn* GridManager::CheckIfStandingOnObject(glm::vec2 pos, int floor) const {
    // The position is snapped to its cell centre first, because the registry is asked by centre. A
    // null result means either no object or one without IStandOn.
    InteractableObject* object = ObjectAt(CenterOf(CellOf(pos), floor), floor);
    if (!object) return nullptr;
    ENG_LOG_ERROR("We got an object and it is {}", object->gameObject()->Name());
    IStandOn* standOn = object->gameObject()->GetComponent<IStandOn>();
    if (!standOn) ENG_LOG_ERROR("I stand on an object I shouldn't stand on!");
    return standOn;
}

// Switches only the layer that GetCellPos snaps to; the player's own floor is not touched. An
// index outside the list leaves the current layer in place.
void GridManager::ChangeFloor(int amount, const PlayerMovement& player) {
    ENG_LOG_WARN("Changing floor to {} lower for {}", amount, player.gameObject()->Name());
    const int index = player.CurrentFloor() + amount;
    if (eng::Tilemap* layer = At(_floorRenderers, index)) CurrentFloor = layer;
}

glm::vec2 GridManager::GetCellPos(glm::vec2 pos) const {
    const glm::ivec3 cell = CellOf(pos);
    if (CurrentFloor) return glm::vec2(CurrentFloor->GetCellCenterWorld(cell));
    return CenterOf(cell, 0);
}

bool GridManager::CheckForWall(glm::vec2 pos, glm::vec2 _dir, int floor) const {
    const glm::ivec3 t = CellOf(pos) + CellStep(_dir);
    if (walls.empty()) return false;
    // Only the floor's own wall layer: child layers do not count here.
    const eng::Tilemap* layer = At(walls, floor);
    return layer && layer->HasTile(t);
}

// Also true when the lava layer has no Lava component, in which case _tempObject becomes null.
// Unlike the probe's lava rule, it leaves _playerIsDying alone.
bool GridManager::CheckForLava(glm::vec2 pos, glm::vec2 _dir, int floor) {
    const glm::ivec3 t = CellOf(pos) + CellStep(_dir);
    eng::Tilemap* layer = At(lavaTiles, floor);
    if (!layer || !layer->HasTile(t) || _canPassThroughLava) return false;
    _tempObject = layer->GetComponent<Lava>();
    return true;
}

// True when the floor has no tile at the position. A missing layer gives false, so a bad index
// does not count as a move down.
bool GridManager::IsMoveToNextFloor(glm::vec3 targetPosition, int currentFloorIndex) const {
    const eng::Tilemap* layer = FloorLayer(currentFloorIndex);
    // Truncation, not the grid's floor: (2.7, -0.5) is cell (2, 0).
    return layer && !layer->HasTile(Extension::ConvertToVector3Int(targetPosition));
}

BlockMove GridManager::GetDirectionPosForObject(glm::vec2 pos, glm::ivec2 dir, const InteractableObject& block) {
    glm::ivec2 d = dir;
    if (d.x != 0 && d.y != 0) d.x = 0; // a diagonal push goes straight
    const glm::ivec3 c = CellOf(GetCellPos(pos));
    const glm::ivec3 step(d, 0);
    const glm::ivec3 t = CanMirrorPosition(d) ? c - step : c + step;
    const int f = block.CurrentFloor;

    eng::Tilemap* floor = FloorLayer(f);
    if (!floor) return {CenterOf(c, f), BlockState::NoMove};

    const InteractableObject* ahead = ObjectAt(CenterOf(t, f), f);
    BlockMove result;
    glm::ivec3 check = c;
    bool sink = false;
    if (!ahead) {
        result = {CenterOf(t, f), BlockState::Normal};
        check = t;
    } else if (HasSinkPad(ahead)) {
        result = {CenterOf(t, f), BlockState::Bounce};
        sink = true;
    } else {
        result = {CenterOf(c, f), BlockState::NoMove};
    }

    bool lava = false;
    if (!lavaTiles.empty())
        if (eng::Tilemap* lavaLayer = At(lavaTiles, f); lavaLayer && lavaLayer->HasTile(check)) {
            lava = true;
            _tempObject = lavaLayer->GetComponent<Lava>();
        }

    if (!floor->HasTile(check)) {
        const int L = std::max(0, f - 1);
        InteractableObject* below = ObjectAt(result.target + glm::vec2(0.0f, -1.0f), L);
        if (below && below->InteractableType != InteractableType::PushableBlock) below = nullptr;
        if (!below) {
            ENG_LOG_INFO("Pushing the block down");
            const glm::ivec3 fall = check - glm::ivec3(0, 1, 0);
            result.target = CenterOf(fall, f);
            const eng::Tilemap* lower = FloorLayer(L);
            if (lower && lower->HasTile(fall)) {
                ENG_LOG_WARN("Changing floor");
                result.blockState = BlockState::Fall;
            }
        } else {
            ENG_LOG_INFO("There is a wall downstairs; the block stays on its floor");
        }
    } else if (HasWallTile(f, check)) {
        result = {CenterOf(c, f), BlockState::NoMove};
    } else if (lava && !sink) {
        result.blockState = BlockState::Lava;
    }
    return result;
}

} // namespace game
