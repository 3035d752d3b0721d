#pragma once

#include <array>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class Tilemap;
} // namespace eng

namespace game {

// Makes every floor above the lowest read as raised. An upper floor's ground, walls and lava
// are one block; where the block ends over the floors below, its look is laid into the lower
// cell: the front face under a side open toward the viewer and the shadow one cell further, the
// side faces east and west (the west one mirrored), and the rim behind. Only what lies over
// something of a lower floor gets a piece, so nothing hangs outside the room.
//
// The pieces are tile layers of their own under the grid, on the lower floor's sorting layer:
// above that floor's tiles and below everything standing on it, so a figure below stands in
// front of the cliff and stairs lead up its face. For that the room's tile layers draw beneath
// every object of their sorting layer. Tiles never change in play, so this is done once.
//
// Under a raised floor, the lower floors' ground and walls are a shade darker (their lava still
// glows), so the raised block stands out even where its own walls close it in.
//
// A floor's pictures are its layer's edgeSprite and shadowSprite (set in the map); the side
// and rim pictures are "side" and "back" beside the edge in its atlas. A floor without an edge
// picture is left flat.
class RaisedFloors : public eng::Component {
    ENG_COMPONENT(RaisedFloors)

public:
    enum Piece { Front, Shadow, SideEast, SideWest, Back, kPieceCount };
    using Cell = std::pair<int, int>;
    using Cells = std::set<Cell>;

    // The room's tile layers draw at this order, below any object's trunc(10x - 100y).
    static constexpr int kTileOrder = -1000000;

    // Where the pieces of a block go, by piece. `below`: the cells where a lower floor holds
    // something.
    static std::array<Cells, kPieceCount> Place(const Cells& block, const Cells& below);

    void Reflect(eng::FieldVisitor& f) override;
    void Awake() override;

    // Scene-set fields: the grid's layer lists.
    std::vector<eng::Ref<eng::Tilemap>> floors;
    std::vector<eng::Ref<eng::Tilemap>> walls;
    std::vector<eng::Ref<eng::Tilemap>> lavaTiles;

private:
    // The cells of floor f's ground, walls (with their active child layers) and lava.
    Cells FloorCells(size_t f) const;
    // Lays out floor f's pieces; false when it has no pictures or nothing to lay out.
    bool Build(size_t f, const Cells& block, const Cells& below);
};

} // namespace game
