#include "app/ModelScene.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/data/FieldVisitor.h"
#include "engine/tilemap/Grid.h"
#include "engine/tilemap/Tilemap.h"
#include "game/grid/GridManager.h"
#include "game/grid/ObjectManager.h"
#include "game/grid/PlayerMovement.h"
#include "game/level/Room.h"
#include "game/objects/Chest.h"
#include "game/objects/Coins.h"
#include "game/objects/Door.h"
#include "game/objects/Exit.h"
#include "game/objects/Fence.h"
#include "game/objects/FloorButton.h"
#include "game/objects/Key.h"
#include "game/objects/KeyLockedDoor.h"
#include "game/objects/LockedDoor.h"
#include "game/objects/MovingBlock.h"
#include "game/objects/SinkPad.h"
#include "game/objects/Stairs.h"
#include "game/objects/SwitchButton.h"
#include "game/objects/TableObject.h"
#include "game/objects/WallTorch.h"

namespace app {

namespace {

// How far from cell (0, 0) a room may reach; the model follows a figure a little further.
constexpr int kFarthest = 90;

model::Kind KindOf(const game::InteractableObject& o) {
    if (dynamic_cast<const game::Exit*>(&o)) return model::Kind::Exit;
    if (dynamic_cast<const game::Door*>(&o)) return model::Kind::Door;
    if (dynamic_cast<const game::LockedDoor*>(&o)) return model::Kind::LockedDoor;
    if (dynamic_cast<const game::KeyLockedDoor*>(&o)) return model::Kind::KeyDoor;
    if (dynamic_cast<const game::Chest*>(&o)) return model::Kind::Chest;
    if (dynamic_cast<const game::TableObject*>(&o)) return model::Kind::Table;
    if (dynamic_cast<const game::SwitchButton*>(&o)) return model::Kind::Switch;
    if (dynamic_cast<const game::WallTorch*>(&o)) return model::Kind::Torch;
    if (dynamic_cast<const game::FloorButton*>(&o)) return model::Kind::Button;
    if (dynamic_cast<const game::Coins*>(&o)) return model::Kind::Coin;
    if (auto* key = dynamic_cast<const game::Key*>(&o))
        return key->collectibleType == game::CollectibleType::Key ? model::Kind::Key : model::Kind::Coin;
    if (dynamic_cast<const game::SinkPad*>(&o)) return model::Kind::SinkPad;
    if (dynamic_cast<const game::Stairs*>(&o)) return model::Kind::Stairs;
    if (dynamic_cast<const game::Fence*>(&o)) return model::Kind::Fence;
    if (dynamic_cast<const game::MovingBlock*>(&o)) return model::Kind::Block;
    return model::Kind::Other;
}

model::Meet MeetOf(game::PlayerState s) {
    switch (s) {
    case game::PlayerState::Alive: return model::Meet::Alive;
    case game::PlayerState::Stuck: return model::Meet::Stuck;
    case game::PlayerState::InLava: return model::Meet::InLava;
    default: return model::Meet::Stop;
    }
}

// Every configurable event of a component: what its hits and toggles set off.
class EventFields final : public eng::FieldVisitor {
public:
    std::vector<const eng::ConfigurableEvent*> events;

    void Visit(std::string_view, bool&) override {}
    void Visit(std::string_view, int&) override {}
    void Visit(std::string_view, float&) override {}
    void Visit(std::string_view, std::string&) override {}
    void Visit(std::string_view, glm::vec2&) override {}
    void Visit(std::string_view, glm::vec3&) override {}
    void Visit(std::string_view, glm::vec4&) override {}
    void Visit(std::string_view, eng::Color&) override {}
    void Visit(std::string_view, eng::AnimationCurve&) override {}
    void Visit(std::string_view, eng::Ref<eng::GameObject>&) override {}
    void Visit(std::string_view, eng::Ref<eng::Transform>&) override {}
    void Visit(std::string_view, eng::ConfigurableEvent& value) override { events.push_back(&value); }
    void VisitComponent(std::string_view, eng::Ref<eng::Component>&, const eng::ComponentType&) override {}
    void VisitEnum(std::string_view, long long&, std::span<const eng::EnumEntry>) override {}
    void VisitAsset(std::string_view, eng::Ref<eng::Asset>&, eng::AssetKind) override {}
    void VisitList(std::string_view, eng::ListAccess&) override {}
};

// The model knows what each kind does to the room; an event wired to anything outside the
// object's own parts (its sounds, looks and particles) would do more than the model follows.
bool EventsStayWithin(game::InteractableObject& o, std::string& outside) {
    EventFields fields;
    o.Reflect(fields);
    for (const eng::ConfigurableEvent* event : fields.events)
        for (const auto& entry : event->entries()) {
            const eng::Object* target = entry.target.Get();
            if (!target) continue;
            const eng::GameObject* owner = dynamic_cast<const eng::GameObject*>(target);
            if (const auto* component = dynamic_cast<const eng::Component*>(target)) owner = component->gameObject();
            bool own = false;
            for (const eng::Transform* t = owner ? owner->transform() : nullptr; t && !own; t = t->parent()) {
                if (t == o.transform()) own = true;
                // Past another object of the grid: not ours.
                if (!own && t->gameObject()->GetComponent<game::InteractableObject>() && t != o.transform()) break;
            }
            if (!own) {
                outside = entry.operation + " on " + (owner ? owner->Name() : target->Name());
                return false;
            }
        }
    return true;
}

bool Flag(const game::InteractableObject& o, const char* name) {
    game::InteractableObject::StateFlags flags;
    o.GetStateFlags(flags);
    for (const auto& [n, v] : flags)
        if (n == name) return v;
    return false;
}

// The first active layer at or under `at` with a tile at c.
bool AnyWallAt(const eng::Transform& at, const glm::ivec3& c) {
    if (!at.gameObject()->activeInHierarchy()) return false;
    if (auto* layer = at.gameObject()->GetComponent<eng::Tilemap>(); layer && layer->HasTile(c)) return true;
    for (int i = 0; i < at.childCount(); ++i)
        if (AnyWallAt(*at.GetChild(i), c)) return true;
    return false;
}

void Widen(const eng::Tilemap* layer, glm::ivec2& lo, glm::ivec2& hi) {
    if (!layer) return;
    layer->ForEachTile([&](const glm::ivec3& c, const auto&) {
        lo = glm::min(lo, glm::ivec2(c));
        hi = glm::max(hi, glm::ivec2(c));
    });
}

void WidenAll(const eng::Transform& at, glm::ivec2& lo, glm::ivec2& hi) {
    Widen(at.gameObject()->GetComponent<eng::Tilemap>(), lo, hi);
    for (int i = 0; i < at.childCount(); ++i) WidenAll(*at.GetChild(i), lo, hi);
}

glm::ivec2 CellOf(glm::vec3 p) { return {static_cast<int>(std::floor(p.x)), static_cast<int>(std::floor(p.y))}; }

bool OffGrid(glm::vec3 p) {
    const float fx = p.x - std::floor(p.x), fy = p.y - std::floor(p.y);
    return std::abs(fx - 0.5f) > 1e-3f || std::abs(fy - 0.5f) > 1e-3f;
}

int ContainerOf(const game::ObjectManager& registry, const eng::Transform* t) {
    const auto& floors = registry.floors();
    for (size_t i = 0; i < floors.size(); ++i)
        if (t->parent() == floors[i].Get()) return static_cast<int>(i);
    return -1;
}

bool Registered(const game::ObjectManager& registry, const game::InteractableObject* o) {
    for (const auto& ref : registry.objects())
        if (ref.Get() == o) return true;
    return false;
}

void ReadObject(const game::ObjectManager& registry, const game::InteractableObject& o, model::Object& out) {
    const glm::vec3 p = o.transform()->position();
    const glm::ivec2 c = CellOf(p);
    out.x = static_cast<std::int16_t>(c.x);
    out.y = static_cast<std::int16_t>(c.y);
    out.floor = static_cast<std::int8_t>(o.CurrentFloor);
    out.container = static_cast<std::int8_t>(ContainerOf(registry, o.transform()));
    out.exists = true;
    out.registered = Registered(registry, &o);
    out.triggered = o.IsTriggered();
    out.meet = MeetOf(o.playerState);
    out.offGrid = out.container >= 0 && OffGrid(p);
    out.sunk = false;
    out.joined = 0;
    switch (KindOf(o)) {
    case model::Kind::Door: out.toggle = Flag(o, "open"); break;
    case model::Kind::LockedDoor: out.toggle = Flag(o, "locked"); break;
    case model::Kind::Chest:
        out.toggle = Flag(o, "open");
        out.holds = Flag(o, "treasure");
        break;
    case model::Kind::Table: out.holds = Flag(o, "loaded"); break;
    case model::Kind::Switch:
    case model::Kind::Torch: out.toggle = Flag(o, "on"); break;
    case model::Kind::Button: out.toggle = Flag(o, "pressed"); break;
    default:
        out.toggle = false;
        out.holds = false;
        break;
    }
    if (KindOf(o) != model::Kind::Chest && KindOf(o) != model::Kind::Table) out.holds = false;
}

} // namespace

bool ModelScene::Build(game::Room& room, game::PlayerMovement& figure, std::string& error) {
    game::GridManager* grid = room.gridManager.Get();
    game::ObjectManager* registry = room.objectManager.Get();
    if (!grid || !registry) {
        error = "the room has no grid or registry";
        return false;
    }
    const int floors = static_cast<int>(grid->floors.size());
    if (floors < 1 || floors > 7) {
        error = "the model plays one to seven floors, not " + std::to_string(floors);
        return false;
    }
    glm::ivec2 lo(1 << 20), hi(-(1 << 20));
    for (const auto& f : grid->floors) Widen(f.Get(), lo, hi);
    for (const auto& w : grid->walls)
        if (w) WidenAll(*w->transform(), lo, hi);
    for (const auto& l : grid->lavaTiles) Widen(l.Get(), lo, hi);
    if (hi.x < lo.x) lo = hi = glm::ivec2(0);
    // A margin, so a figure that leaves the tiles still reads empty cells.
    lo -= glm::ivec2(2);
    hi += glm::ivec2(2);
    if (lo.x < -kFarthest || lo.y < -kFarthest || hi.x > kFarthest || hi.y > kFarthest) {
        error = "the room reaches beyond the cells the model packs";
        return false;
    }
    _model = model::Room();
    _model.SetBounds(lo.x, lo.y, hi.x - lo.x + 1, hi.y - lo.y + 1, floors);
    for (int f = 0; f < floors; ++f) {
        const eng::Tilemap* ground = grid->floors[static_cast<size_t>(f)].Get();
        const eng::Tilemap* wall = f < static_cast<int>(grid->walls.size()) ? grid->walls[static_cast<size_t>(f)].Get()
                                                                            : nullptr;
        const eng::Tilemap* lava =
            f < static_cast<int>(grid->lavaTiles.size()) ? grid->lavaTiles[static_cast<size_t>(f)].Get() : nullptr;
        for (int y = lo.y; y <= hi.y; ++y)
            for (int x = lo.x; x <= hi.x; ++x) {
                const glm::ivec3 c(x, y, 0);
                std::uint8_t bits = 0;
                if (ground && ground->HasTile(c)) bits |= model::Room::kGround;
                if (wall && wall->HasTile(c))
                    bits |= model::Room::kWallOwn | model::Room::kWall;
                else if (wall && AnyWallAt(*wall->transform(), c))
                    bits |= model::Room::kWall;
                if (lava && lava->HasTile(c)) bits |= model::Room::kLava;
                _model.SetCell(f, x, y, bits);
            }
    }

    // Every object the room's states have a slot for, in the registry's order, then the held ones.
    const game::RestStateLinks& links = room.StateLinks();
    std::vector<game::InteractableObject*> objects;
    for (const auto& ref : registry->objects())
        if (ref) objects.push_back(ref.Get());
    for (const auto& container : registry->floors()) {
        if (!container) continue;
        std::vector<game::InteractableObject*> all;
        container->gameObject()->GetComponentsInChildren<game::InteractableObject>(all, true);
        for (game::InteractableObject* o : all)
            if (o->gameObject() != container->gameObject() &&
                std::find(objects.begin(), objects.end(), o) == objects.end())
                objects.push_back(o);
    }
    _slots.clear();
    _home.clear();
    model::Work start;
    auto indexOf = [&](const eng::GameObject* g) -> int {
        for (size_t i = 0; i < objects.size(); ++i)
            if (objects[i]->gameObject() == g) return static_cast<int>(i);
        return -1;
    };
    for (game::InteractableObject* o : objects) {
        const int slot = links.SlotOf(o->gameObject());
        if (slot < 0) {
            error = "the object " + o->gameObject()->Name() + " has no slot in the room's states";
            return false;
        }
        model::ObjectInfo info;
        info.kind = KindOf(*o);
        info.name = o->gameObject()->Name();
        info.pushable = o->InteractableType == game::InteractableType::PushableBlock;
        info.keyDoor = o->InteractableType == game::InteractableType::KeyLockedDoor;
        if (auto* fence = dynamic_cast<game::Fence*>(o)) {
            info.fenceSide = static_cast<std::int8_t>(fence->_directionType);
            info.other = static_cast<std::int16_t>(
                fence->_otherInteractableObject ? indexOf(fence->_otherInteractableObject->gameObject()) : -1);
        }
        if (auto* stairs = dynamic_cast<game::Stairs*>(o)) {
            const glm::vec2 d = stairs->stairDirection;
            if (d.x != std::round(d.x) || d.y != std::round(d.y)) {
                error = "stairs " + info.name + " lead along a direction that is no cell step";
                return false;
            }
            info.stairsDx = static_cast<std::int8_t>(d.x);
            info.stairsDy = static_cast<std::int8_t>(d.y);
            info.stairsTarget = static_cast<std::int8_t>(stairs->_targetFloorIndex);
            info.stairsFrom = static_cast<std::int8_t>(stairs->currentFloor());
        }
        if (auto* torch = dynamic_cast<game::WallTorch*>(o)) {
            info.torchDx = static_cast<std::int8_t>(std::round(torch->hitDirection.x));
            info.torchDy = static_cast<std::int8_t>(std::round(torch->hitDirection.y));
        }
        if (auto* button = dynamic_cast<game::FloorButton*>(o))
            info.other = static_cast<std::int16_t>(button->myLockedObject ? indexOf(button->myLockedObject.Get()) : -1);
        if (auto* table = dynamic_cast<game::TableObject*>(o))
            info.other = static_cast<std::int16_t>(table->currentItem ? indexOf(table->currentItem.Get()) : -1);
        if (auto* chest = dynamic_cast<game::Chest*>(o)) {
            std::vector<game::Collectible*> held;
            chest->gameObject()->GetComponentsInChildren<game::Collectible>(held, true);
            info.other = static_cast<std::int16_t>(held.empty() ? -1 : indexOf(held.front()->gameObject()));
        }
        if (auto* block = dynamic_cast<game::MovingBlock*>(o)) info.leavesPad = static_cast<bool>(block->sinkPad);
        info.childRank = 0;
        for (const auto& container : registry->floors()) {
            if (!container || o->transform()->parent() != container.Get()) continue;
            const int count = container->childCount();
            for (int k = 0; k < count; ++k)
                if (container->GetChild(k) == o->transform()) info.childRank = static_cast<std::int16_t>(count - 1 - k);
        }
        if (o->IsBigger) {
            error = "the object " + info.name + " covers more than one cell";
            return false;
        }
        if (std::string outside; !EventsStayWithin(*o, outside)) {
            error = "the object " + info.name + " is wired to " + outside + ", which the model does not follow";
            return false;
        }
        model::Object at;
        ReadObject(*registry, *o, at);
        _model.AddObject(info, at);
        start.objects[static_cast<size_t>(_slots.size())] = at;
        _slots.push_back(slot);
        _home.push_back(at.container);
    }
    start.count = static_cast<int>(_slots.size());
    const model::Work figureAt = Read(room, figure, nullptr);
    // A state keeps a cell in a byte a side: everything must start well inside that.
    auto far = [](int x, int y) { return std::abs(x) > kFarthest || std::abs(y) > kFarthest; };
    bool outside = far(figureAt.x, figureAt.y);
    for (int i = 0; i < start.count; ++i)
        outside = outside || far(start.objects[static_cast<size_t>(i)].x, start.objects[static_cast<size_t>(i)].y);
    if (outside) {
        error = "the room reaches beyond the cells the model packs";
        return false;
    }
    start.x = figureAt.x;
    start.y = figureAt.y;
    start.floor = figureAt.floor;
    start.moveFirstStep = figureAt.moveFirstStep;
    start.lockToggled = figureAt.lockToggled;
    start.keys = figureAt.keys;
    start.coins = figureAt.coins;
    return _model.Finish(start, error);
}

model::Work ModelScene::Read(game::Room& room, game::PlayerMovement& figure, const model::Work* expected) const {
    model::Work w;
    const glm::vec3 p = figure.transform()->position() - room.transform()->position();
    const glm::ivec2 cell = CellOf(p);
    w.x = static_cast<std::int16_t>(cell.x);
    w.y = static_cast<std::int16_t>(cell.y);
    w.floor = static_cast<std::int8_t>(figure.CurrentFloor());
    w.moveFirstStep = static_cast<std::uint8_t>(figure.MoveFirstStep);
    w.lockToggled = figure.canUpdatePlayerMovementState;
    w.collected = expected ? expected->collected : false;
    int keys = 0;
    for (game::CollectibleType item : figure.inventory)
        if (item == game::CollectibleType::Key) ++keys;
    w.keys = static_cast<std::uint8_t>(keys);
    w.coins = static_cast<std::uint8_t>(room.coinsTaken());
    w.count = static_cast<int>(_slots.size());
    game::ObjectManager* registry = room.objectManager.Get();
    if (!registry) return w;
    const game::RestStateLinks& links = room.StateLinks();

    // Sink pads are made as blocks sink; each belongs to the block that sank on its cell.
    std::vector<game::SinkPad*> pads;
    for (const auto& container : registry->floors()) {
        if (!container) continue;
        std::vector<game::SinkPad*> found;
        container->gameObject()->GetComponentsInChildren<game::SinkPad>(found, true);
        for (game::SinkPad* pad : found)
            if (links.SlotOf(pad->gameObject()) < 0) pads.push_back(pad);
    }
    std::vector<bool> used(pads.size(), false);
    std::vector<const eng::GameObject*> padOf(_slots.size(), nullptr);

    // Blocks that sank where another had sunk take the pads in the order they came.
    std::vector<size_t> order(_slots.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    if (expected)
        std::stable_sort(order.begin(), order.end(),
                         [&](size_t a, size_t b) { return expected->objects[a].joined < expected->objects[b].joined; });
    for (size_t i : order) {
        model::Object& o = w.objects[i];
        o = model::Object{};
        eng::GameObject* object = links.ObjectInSlot(_slots[i]);
        auto* interactable = object ? object->GetComponent<game::InteractableObject>() : nullptr;
        if (interactable) {
            ReadObject(*registry, *interactable, o);
            continue;
        }
        o.exists = false;
        if (_model.info(static_cast<int>(i)).kind != model::Kind::Block) continue;
        for (size_t k = 0; k < pads.size(); ++k) {
            if (used[k]) continue;
            model::Object pad;
            ReadObject(*registry, *pads[k], pad);
            const bool wanted = expected && expected->objects[i].exists && expected->objects[i].sunk &&
                                expected->objects[i].x == pad.x && expected->objects[i].y == pad.y;
            if (expected && !wanted) continue;
            used[k] = true;
            o = pad;
            o.sunk = true;
            padOf[i] = pads[k]->gameObject();
            break;
        }
    }

    // Newcomers to a container, in the order they came: its children's order.
    const auto& containers = registry->floors();
    for (size_t c = 0; c < containers.size(); ++c) {
        const eng::Transform* container = containers[c].Get();
        if (!container) continue;
        std::uint8_t n = 0;
        for (int k = 0; k < container->childCount(); ++k) {
            const eng::GameObject* child = container->GetChild(k)->gameObject();
            for (size_t i = 0; i < _slots.size(); ++i) {
                model::Object& o = w.objects[i];
                const bool here = o.sunk ? padOf[i] == child : links.ObjectInSlot(_slots[i]) == child;
                if (!here || !o.exists) continue;
                if (o.sunk || o.container != _home[i]) o.joined = ++n;
            }
        }
    }
    return w;
}

} // namespace app
