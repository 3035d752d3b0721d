#pragma once

#include <string>
#include <vector>

#include "game/model/RoomModel.h"

namespace game {
class PlayerMovement;
class Room;
} // namespace game

namespace app {

// The bridge between a room of the scene and the rules model: the model's layout and start read
// from a room at rest, and any later rest of that room read back as a model state, so that the
// two can be compared state by state. The scene stays the authority.
class ModelScene {
public:
    // From a freshly built room at rest, before its first swipe.
    bool Build(game::Room& room, game::PlayerMovement& figure, std::string& error);

    const model::Room& model() const { return _model; }

    // The room's rest as a model state. `expected` pairs sink pads made since with the blocks
    // that sank there (the scene makes each pad anew).
    model::Work Read(game::Room& room, game::PlayerMovement& figure, const model::Work* expected) const;

private:
    model::Room _model;
    // Model index -> state slot of the room.
    std::vector<int> _slots;
    // The container each object was first in (-1: held by a table or chest).
    std::vector<int> _home;
};

} // namespace app
