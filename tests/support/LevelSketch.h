#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/GameObject.h"
#include "game/grid/GameEnums.h"

namespace eng {
class Tilemap;
}

namespace game {
class GridManager;
class InteractableObject;
class Lava;
class ObjectManager;
class Wall;
} // namespace game

namespace testsupport {

// A room drawn in text, for tests of the grid rules. Each floor is a few rows written top row
// first, the way the map looks; the bottom row is cell y 0 and x counts from the left:
//
//     LevelSketch room;
//     room.Floor({"#....",
//                 ".~.B."});
//     room.Letter('B', LevelSketch::Plain(game::PlayerState::Stop));
//     room.Build();
//
//   '.' ground   '#' ground and a wall   '~' ground and lava   ' ' nothing
//   letters: ground and an object made by the letter's factory (or no ground, if asked)
//
// Build makes Level / Grid (eng::Grid + GridManager) with the tile layers Floor<n>, Wall<n>
// (with a Wall of kind Wall) and Lava<n> (with a Lava in state InLava), and under the grid
// Objects (ObjectManager) with one container per floor holding that floor's objects; then it
// collects the objects. Needs a live engine (testsupport::EngineTest).
class LevelSketch {
public:
    // Adds the object's components to a fresh scene object already placed at the cell centre.
    using Factory = std::function<game::InteractableObject*(eng::GameObject& object)>;

    LevelSketch& Floor(std::vector<std::string> rows);
    LevelSketch& Letter(char letter, Factory make, bool onGround = true);
    // More wall tiles ('#') on a child layer of a floor's wall layer.
    LevelSketch& WallChild(int floor, std::vector<std::string> rows, bool active = true);
    // The grid's x scale becomes -1: cell x runs against world x.
    LevelSketch& Mirrored();
    // The grid gets no lava layers at all.
    LevelSketch& WithoutLavaLayers();
    void Build();

    // A plain object with the given state, kind and move type.
    static Factory Plain(game::PlayerState state, game::InteractableType type = game::InteractableType::Normal,
                         game::MoveType moveType = game::MoveType::Slide);

    game::GridManager& grid() const { return *_gridManager; }
    game::ObjectManager& objects() const { return *_objectManager; }
    eng::GameObject& root() const { return *_root; }
    eng::Tilemap& FloorLayer(int floor) const { return *_floorLayers.at(floor); }
    eng::Tilemap& WallLayer(int floor) const { return *_wallLayers.at(floor); }
    eng::Tilemap& LavaLayer(int floor) const { return *_lavaLayers.at(floor); }
    game::Wall& WallOf(int floor) const;
    game::Lava& LavaOf(int floor) const;
    eng::Transform& Container(int floor) const { return *_containers.at(floor); }

    // World centre of a cell on a floor.
    glm::vec2 Center(int x, int y, int floor = 0) const;
    // The object a letter made, in reading order (top row first, then left to right).
    game::InteractableObject* Find(char letter, int index = 0) const;
    // Makes an object at a cell after the build and collects the objects again.
    game::InteractableObject* Place(int x, int y, int floor, const Factory& make, const std::string& name = "Placed");

private:
    struct WallChildRows {
        int floor;
        std::vector<std::string> rows;
        bool active;
    };
    struct LetterMaker {
        Factory make;
        bool onGround;
    };

    game::InteractableObject* MakeObject(int x, int y, int floor, const Factory& make, const std::string& name);

    std::vector<std::vector<std::string>> _floorRows;
    std::vector<WallChildRows> _wallChildren;
    std::map<char, LetterMaker> _letters;
    std::map<char, std::vector<game::InteractableObject*>> _made;
    bool _mirrored = false;
    bool _withLava = true;

    eng::GameObject* _root = nullptr;
    game::GridManager* _gridManager = nullptr;
    game::ObjectManager* _objectManager = nullptr;
    std::vector<eng::Tilemap*> _floorLayers;
    std::vector<eng::Tilemap*> _wallLayers;
    std::vector<eng::Tilemap*> _lavaLayers;
    std::vector<eng::Transform*> _containers;
};

} // namespace testsupport
