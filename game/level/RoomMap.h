#pragma once

#include <string_view>

#include "engine/tilemap/TiledImporter.h"

namespace eng {
class GameObject;
class Transform;
} // namespace eng

namespace game {

// How this game reads its rooms from Tiled maps: layers Floor<n>, Wall<n> (a group may hold
// child wall layers) and Lava<n> are the grid's floors, walls and lava, with a Wall or Lava
// component on each wall and lava layer; object layers Objects<n> are the registry's floor
// containers; an object of class C is an instance of templates/objects/C.json.
//
// The room comes back built and awake; the caller collects its objects
// (ObjectManager::GetFloors, then GetInteractables) when the level starts.
class RoomMap {
public:
    static const eng::TiledImportRules& Rules();

    // A map under the asset root, ".tmj" optional ("levels/test/corridor"); null when it cannot be
    // read (logged).
    static eng::GameObject* Load(std::string_view mapPath, eng::Transform* parent = nullptr);
    // A map file anywhere, for tools given a path on the command line.
    static eng::GameObject* LoadFile(const std::string& file, eng::Transform* parent = nullptr);
};

} // namespace game
