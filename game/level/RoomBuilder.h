#pragma once

#include <optional>
#include <string>

namespace eng {
class GameObject;
class Transform;
} // namespace eng

namespace game {

class PlayerMovement;
class Room;

// The one way a room is put together, for the level manager, `simulate` and `play`: the room from
// its map, where the figure starts, and the figure wired to the room's grid and objects.
class RoomBuilder {
public:
    // Where a figure starts without walking in: a PlayerStart object, else the entrance door's
    // walk-to point.
    struct Start {
        eng::Transform* point = nullptr;
        int floor = 0;
    };

    // A map under the asset root ("levels/tourist/1", ".tmj" optional) or, for tools, a .tmj file
    // on disk. The room comes back awake, its objects not yet collected. Null with `error` set
    // when the map cannot be read or makes no room.
    static Room* Build(const std::string& map, eng::Transform* parent, std::string& error);

    static std::optional<Start> FindStart(Room& room);
    // The player template on `start`, ready to move (the objects must be collected first).
    static PlayerMovement* SpawnFigure(Room& room, const Start& start);
    // The figure plans against this room.
    static void Wire(PlayerMovement& figure, const Room& room);
};

} // namespace game
