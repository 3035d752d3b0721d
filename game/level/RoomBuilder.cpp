/*
 * Turns a map into a usable room and puts a figure into it. Build loads and checks the room; once
 * its objects have been collected, FindStart picks a point and SpawnFigure creates, wires and
 * initialises the figure there. Wire also serves figures that the entrance door created.
 */
#include "game/level/RoomBuilder.h"

#include <filesystem>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/data/Template.h"
#include "game/grid/ObjectManager.h"
#include "game/grid/PlayerMovement.h"
#include "game/level/Room.h"
#include "game/level/RoomMap.h"
#include "game/objects/EntranceDoor.h"

namespace game {

namespace {
constexpr const char* kPlayerTemplate = "player/Player";
constexpr const char* kStartName = "PlayerStart";
} // namespace

Room* RoomBuilder::Build(const std::string& map, eng::Transform* parent, std::string& error) {
    std::error_code ec;
    // Both conditions count: a path ending in .tmj that is not a file on disk is still tried under
    // the asset root. The error_code overload keeps a bad path from throwing.
    const bool onDisk = map.ends_with(".tmj") && std::filesystem::is_regular_file(map, ec);
    eng::GameObject* root = onDisk ? RoomMap::LoadFile(map, parent) : RoomMap::Load(map, parent);
    if (!root) {
        error = "cannot read map '" + map + "'";
        return nullptr;
    }
    Room* room = root->GetComponent<Room>();
    // The map rules fill both references, and the figure and the state keeper depend on them, so a
    // root lacking either is rejected.
    if (!room || !room->objectManager || !room->gridManager) {
        error = "map '" + map + "' did not make a room";
        // Removed at once, so a failed build leaves nothing in the scene for the rest of the
        // frame.
        eng::Engine::Current().DestroyImmediate(root);
        return nullptr;
    }
    return room;
}

// Looks at the direct children of each floor container in order and takes the first whose name
// begins with PlayerStart, so PlayerStart2 matches too. The floor is the container's index; an
// empty container is skipped without shifting the numbers after it.
std::optional<RoomBuilder::Start> RoomBuilder::FindStart(Room& room) {
    if (ObjectManager* objects = room.objectManager.Get()) {
        const auto& floors = objects->floors();
        for (int f = 0; f < static_cast<int>(floors.size()); ++f) {
            eng::Transform* container = floors[f].Get();
            for (int i = 0; container && i < container->childCount(); ++i)
                if (container->GetChild(i)->Name().starts_with(kStartName)) return Start{container->GetChild(i), f};
        }
    }
    EntranceDoor* door = room.entrance ? room.entrance.Get() : room.GetComponentInChildren<EntranceDoor>(true);
    if (door && door->walkToPoint) return Start{door->walkToPoint.Get(), door->CurrentFloor};
    return std::nullopt;
}

PlayerMovement* RoomBuilder::SpawnFigure(Room& room, const Start& start) {
    eng::GameObject* figure = eng::Instantiate(kPlayerTemplate);
    auto* player = figure ? figure->GetComponent<PlayerMovement>() : nullptr;
    if (!player) return nullptr;
    figure->transform()->SetPosition(start.point->position());
    // Place, grid and objects are set before Initialize, which starts the figure on the given
    // floor; CanMove comes last, so input opens on a finished figure.
    Wire(*player, room);
    room.AdoptPlayer(figure);
    player->Initialize(start.floor);
    player->CanMove = true;
    return player;
}

void RoomBuilder::Wire(PlayerMovement& figure, const Room& room) {
    figure.GridManager = room.gridManager;
    figure.ObjectManager = room.objectManager;
}

} // namespace game
