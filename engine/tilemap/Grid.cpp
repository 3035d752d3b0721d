/*
 * Converts between world positions and grid cells by way of the transform's local space: world
 * points become local before the lattice arithmetic, and lattice points become world points after
 * it.
 */
#include "engine/tilemap/Grid.h"

#include "engine/core/Transform.h"
#include "engine/data/FieldVisitor.h"

namespace eng {

void Grid::Reflect(FieldVisitor& f) { f("cellSize", cellSize); }

glm::ivec3 Grid::WorldToCell(const glm::vec3& world) const {
    return LocalToCell(transform()->InverseTransformPoint(world), cellSize);
}

glm::vec3 Grid::CellToWorld(const glm::ivec3& cell) const {
    return transform()->TransformPoint(CellToLocal(cell, cellSize));
}

glm::vec3 Grid::GetCellCenterWorld(const glm::ivec3& cell) const {
    return transform()->TransformPoint(CellCenterLocal(cell, cellSize));
}

} // namespace eng
