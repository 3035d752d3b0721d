#include "app/Simulation.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "app/PlayerReport.h"

#include "engine/core/Log.h"
#include "engine/tilemap/Grid.h"
#include "game/grid/GameEnums.h"
#include "game/grid/GridManager.h"
#include "game/grid/InputController.h"
#include "game/grid/InputMgr.h"
#include "game/grid/ObjectManager.h"
#include "game/grid/PlayerMovement.h"
#include "game/level/Room.h"
#include "game/level/RoomBuilder.h"
#include "game/objects/InteractableObject.h"

namespace app {

namespace {

// Long enough for any plan (20 jump steps take 20 s) plus a death's 2 s.
constexpr int kMaxFramesPerSwipe = 60 * 60;

} // namespace

Simulation::Simulation() {
    auto platform = std::make_unique<eng::HeadlessPlatform>();
    _platform = platform.get();
    _engine = std::make_unique<eng::Engine>(std::move(platform));
    // A replay of the same level is the figure's respawn after a death; a level entered anew
    // is the next one, asked for by the room once the figure went through its exit.
    _recorder.onLoadGameByLevel = [this](std::int32_t, bool isFirstLevel) {
        if (isFirstLevel)
            _exitReached = true;
        else
            _respawnRequested = true;
    };

    eng::GameObject* input = eng::GameObject::Create("Input");
    input->AddComponent<game::InputController>();
    input->AddComponent<game::InputMgr>();
}

eng::KeyCode Simulation::KeyFor(game::Direction d) {
    switch (d) {
    case game::Direction::Up: return eng::KeyCode::UpArrow;
    case game::Direction::Down: return eng::KeyCode::DownArrow;
    case game::Direction::Left: return eng::KeyCode::LeftArrow;
    default: return eng::KeyCode::RightArrow;
    }
}

Simulation::~Simulation() {
    // The callback holds this, so it is taken out before the engine goes: events raised while the
    // engine is torn down must not set flags on an object that is ending.
    _recorder.onLoadGameByLevel = nullptr;
    _engine.reset();
}

bool Simulation::Load(const std::string& mapPath, std::string& error) {
    // Kept because Swipe builds the same map again after a death.
    _mapPath = mapPath;
    return BuildRoom(error);
}

bool Simulation::BuildRoom(std::string& error) {
    game::Room* room = game::RoomBuilder::Build(_mapPath, nullptr, error);
    if (!room) return false;
    _room = room->gameObject();
    room->GetInteractables();
    const std::optional<game::RoomBuilder::Start> start = game::RoomBuilder::FindStart(*room);
    if (!start) {
        error = "map '" + _mapPath + "' has no PlayerStart object and no entrance door with a walk-to point";
        return false;
    }
    game::PlayerMovement* player = game::RoomBuilder::SpawnFigure(*room, *start);
    if (!player) {
        error = "the player template 'player/Player' could not be built";
        return false;
    }
    _player = player;
    _plansSeen = 0;
    _engine->Frame(eng::Engine::kFixedStep); // the input gate opens, the figure takes its layer
    return true;
}

void Simulation::RecordPlan() {
    game::PlayerMovement* p = _player.Get();
    if (!p || p->amountOfSwipes() == _plansSeen) return;
    _plansSeen = p->amountOfSwipes();
    for (const game::PlayerMoveStep& step : p->playerMoveSteps()) {
        nlohmann::ordered_json s = {{"target", {Round(step.TargetPosition.x), Round(step.TargetPosition.y)}},
                                    {"state", game::ToString(step.PlayerState)},
                                    {"move", game::ToString(step.MoveType)},
                                    {"floor", step.FloorIndex},
                                    {"object", nullptr}};
        if (step.ObjectToHit) s["object"] = step.ObjectToHit->gameObject()->Name();
        _executed.push_back(std::move(s));
    }
}

// Leaves out object, name and kind: ChangedObjects has already matched the two by object when it
// compares them.
bool Simulation::ObjectState::operator==(const ObjectState& other) const {
    return cell == other.cell && floor == other.floor && active == other.active && flags == other.flags;
}

std::vector<Simulation::ObjectState> Simulation::SnapshotObjects() const {
    std::vector<ObjectState> states;
    eng::GameObject* room = _room.Get();
    game::PlayerMovement* p = _player.Get();
    if (!room) return states;
    std::vector<game::InteractableObject*> objects;
    room->GetComponentsInChildren<game::InteractableObject>(objects, true);
    for (game::InteractableObject* o : objects) {
        ObjectState s;
        s.object = o;
        s.name = o->gameObject()->Name();
        s.kind = std::string(o->TypeName());
        const glm::vec3 pos = o->transform()->position();
        // The grid is reached through the figure, so without one the cell is left at its initial
        // value.
        if (p && p->GridManager && p->GridManager->grid) s.cell = p->GridManager->grid->WorldToCell(pos);
        s.floor = o->CurrentFloor;
        s.active = o->gameObject()->activeInHierarchy();
        o->GetStateFlags(s.flags);
        states.push_back(std::move(s));
    }
    return states;
}

nlohmann::ordered_json Simulation::ChangedObjects(const std::vector<ObjectState>& before) const {
    nlohmann::ordered_json changed = nlohmann::ordered_json::array();
    const std::vector<ObjectState> after = SnapshotObjects();
    auto describe = [](const ObjectState& s, bool destroyed) {
        nlohmann::ordered_json flags = nlohmann::ordered_json::object();
        for (const auto& [name, on] : s.flags) flags[name] = on;
        return nlohmann::ordered_json{{"name", s.name},        {"kind", s.kind},     {"cell", {s.cell.x, s.cell.y}},
                                      {"floor", s.floor},      {"active", s.active}, {"flags", flags},
                                      {"destroyed", destroyed}};
    };
    // By object, so a room of thousands of objects costs no more than a few lookups each.
    std::unordered_map<const game::InteractableObject*, const ObjectState*> now;
    now.reserve(after.size());
    for (const ObjectState& s : after) now.emplace(s.object.Get(), &s);
    std::unordered_set<const game::InteractableObject*> known;
    known.reserve(before.size());
    for (const ObjectState& old : before) {
        const game::InteractableObject* object = old.object.Get();
        const auto found = object ? now.find(object) : now.end();
        if (found == now.end())
            changed.push_back(describe(old, true));
        else if (!(*found->second == old))
            changed.push_back(describe(*found->second, false));
        if (object) known.insert(object);
    }
    for (const ObjectState& fresh : after)
        if (!known.contains(fresh.object.Get())) changed.push_back(describe(fresh, false));
    return changed;
}

nlohmann::ordered_json Simulation::Swipe(game::Direction direction) {
    const std::vector<ObjectState> before = SnapshotObjects();
    _recorder.Clear();
    nlohmann::ordered_json steps = nlohmann::ordered_json::array();
    _executed.clear();
    ++_swipes;
    const int deathsBefore = _deaths;
    if (_player) _plansSeen = _player->amountOfSwipes();
    _platform->PressKey(KeyFor(direction));

    for (int frame = 0; frame < kMaxFramesPerSwipe; ++frame) {
        _engine->Frame(eng::Engine::kFixedStep);
        RecordPlan();
        if (_respawnRequested) {
            // The level restarts: a fresh room and figure, as the level manager would build.
            _respawnRequested = false;
            ++_deaths;
            eng::Destroy(_room.Get());
            _engine->Frame(eng::Engine::kFixedStep);
            std::string error;
            if (!BuildRoom(error)) ENG_LOG_ERROR("simulate: {}", error);
            break;
        }
        if (_exitReached) break;
        // A figure gone through the exit is hidden while the room slides out: wait for the room.
        // A pushed block keeps the input gate closed until it has stopped.
        game::PlayerMovement* p = _player.Get();
        if (!p ||
            (p->CanMove && !p->IsDead() && p->gameObject()->activeInHierarchy() && game::InputController::CanMove))
            break;
    }
    for (auto& s : _executed) steps.push_back(s);
    // After a death the room is a new one: comparing it with the old tells nothing.
    const bool rebuilt = _deaths > deathsBefore;
    return {{"swipe", _swipes},
            {"direction", game::ToString(direction)},
            {"steps", steps},
            {"player", PlayerReport(_player.Get())},
            {"objects", rebuilt ? nlohmann::ordered_json::array() : ChangedObjects(before)},
            {"events", _recorder.events()}};
}

nlohmann::ordered_json Simulation::Summary() const {
    return {{"done", true},
            {"swipes", _swipes},
            {"deaths", _deaths},
            {"coins", _recorder.coins()},
            {"exitReached", _exitReached}};
}

} // namespace app
