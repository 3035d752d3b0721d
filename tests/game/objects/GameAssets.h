#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/data/Resources.h"
#include "engine/data/Template.h"
#include "engine/tilemap/TilemapRegistration.h"
#include "game/GameRegistration.h"
#include "game/grid/GridManager.h"
#include "game/grid/ObjectManager.h"
#include "game/grid/PlayerMovement.h"
#include "tests/support/LevelSketch.h"

namespace testsupport {

// The game's own templates and maps, as the game registers and finds them.
inline void UseGameAssets() {
    game::RegisterGameComponents();
    eng::RegisterTilemapComponents();
    eng::Resources::SetRoot(TD_ASSET_DIR);
}

// templates/objects/<name>.json at the centre of cell (x, y) on `floor`; not yet collected.
template <class T>
T* PlaceTemplate(LevelSketch& room, const std::string& name, int x, int y, int floor = 0) {
    eng::GameObject* go = eng::Instantiate("objects/" + name, &room.Container(floor));
    if (!go) return nullptr;
    go->transform()->SetPosition(glm::vec3(room.Center(x, y, floor), 0.0f));
    return go->GetComponent<T>();
}

// Warnings and errors: what a room built from correct data never writes while it is played.
inline std::vector<std::string> Problems(const eng::LogCapture& capture) {
    std::vector<std::string> problems;
    for (const auto& line : capture.Lines())
        if (line.level >= eng::LogLevel::Warn) problems.push_back(line.text);
    return problems;
}

// The object at `path` of a room made from a map ("Objects/Objects0/UpFence").
inline eng::GameObject* InRoom(eng::GameObject& room, const std::string& path) {
    eng::Transform* t = room.transform()->Find(path);
    return t ? t->gameObject() : nullptr;
}

// A map's room gets its objects collected and the player template on its PlayerStart, connected
// as the room would connect them.
inline game::PlayerMovement* SpawnOnMap(eng::GameObject& room, const std::string& startPath, int floor = 0) {
    auto* registry = InRoom(room, "Objects")->GetComponent<game::ObjectManager>();
    registry->GetFloors();
    registry->GetInteractables();
    eng::GameObject* figure = eng::Instantiate("player/Player");
    if (!figure) return nullptr;
    figure->transform()->SetPosition(InRoom(room, startPath)->transform()->position());
    auto* player = figure->GetComponent<game::PlayerMovement>();
    player->GridManager = InRoom(room, "Grid")->GetComponent<game::GridManager>();
    player->ObjectManager = registry;
    player->Initialize(floor);
    return player;
}

} // namespace testsupport
