#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace eng {

// The cell lattice of a room. Cells are measured in the grid transform's local space, so a
// negative x scale on that transform (a mirrored room) runs the cell x axis against world x.
// Tile layers (Tilemap) live on children and share this lattice.
class Grid : public Component {
    ENG_COMPONENT(Grid)

public:
    static constexpr glm::vec3 kDefaultCellSize{1.0f, 1.0f, 0.0f};

    // Size of one cell in local units. An axis of size 0 is flat: every position on it is
    // cell 0 and every cell maps back to 0 (the default keeps the lattice in the z = 0 plane).
    glm::vec3 cellSize = kDefaultCellSize;

    void Reflect(FieldVisitor& f) override;

    glm::ivec3 WorldToCell(const glm::vec3& world) const;
    // The world position of the cell's lower-left corner in grid space (its lower-right on
    // screen when the grid is mirrored).
    glm::vec3 CellToWorld(const glm::ivec3& cell) const;
    glm::vec3 GetCellCenterWorld(const glm::ivec3& cell) const;

    // The lattice in any local space that uses it (the grid's own, or a tile layer's below
    // it). Floor, not truncation: local x = -0.5 is cell -1.
    static glm::ivec3 LocalToCell(const glm::vec3& local, const glm::vec3& cellSize);
    static glm::vec3 CellToLocal(const glm::ivec3& cell, const glm::vec3& cellSize);
    static glm::vec3 CellCenterLocal(const glm::ivec3& cell, const glm::vec3& cellSize);
    // Floor into int, saturating; NaN goes to the lowest int, a cell no layer can hold.
    static int FloorToInt(double value);
};

} // namespace eng
