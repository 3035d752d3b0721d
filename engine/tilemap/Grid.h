#pragma once

#include <climits>
#include <concepts>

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
    // Inline: the movement probe converts several points per step.
    static glm::ivec3 LocalToCell(const glm::vec3& local, const glm::vec3& cellSize) {
        return {AxisCell(local.x, cellSize.x), AxisCell(local.y, cellSize.y), AxisCell(local.z, cellSize.z)};
    }
    static glm::vec3 CellToLocal(const glm::ivec3& cell, const glm::vec3& cellSize) {
        return glm::vec3(cell) * cellSize;
    }
    static glm::vec3 CellCenterLocal(const glm::ivec3& cell, const glm::vec3& cellSize) {
        return (glm::vec3(cell) + 0.5f) * cellSize;
    }
    // Floor into int, saturating; NaN goes to the lowest int, a cell no layer can hold.
    // Floats stay floats: widening them first costs the probe a conversion per axis.
    template <std::floating_point T>
    static int FloorToInt(T value) {
        // Both bounds are powers of two, exact in either type.
        if (!(value >= static_cast<T>(INT_MIN))) return INT_MIN;
        if (value >= -static_cast<T>(INT_MIN)) return INT_MAX;
        // In range, truncation is exact but rounds negative fractions up: step those down. A
        // value too large for T to hold fractions is whole, so converting back is exact too.
        const int truncated = static_cast<int>(value);
        return static_cast<T>(truncated) > value ? truncated - 1 : truncated;
    }

private:
    static int AxisCell(float local, float size) { return size == 0.0f ? 0 : FloorToInt(local / size); }
};

} // namespace eng
