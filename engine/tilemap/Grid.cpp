#include "engine/tilemap/Grid.h"

#include <climits>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/data/FieldVisitor.h"

namespace eng {

namespace {

int AxisCell(float local, float size) {
    if (size == 0.0f) return 0;
    return Grid::FloorToInt(local / size);
}

} // namespace

void Grid::Reflect(FieldVisitor& f) { f("cellSize", cellSize); }

int Grid::FloorToInt(double value) {
    double f = std::floor(value);
    if (!(f >= static_cast<double>(INT_MIN))) return INT_MIN;
    if (f > static_cast<double>(INT_MAX)) return INT_MAX;
    return static_cast<int>(f);
}

glm::ivec3 Grid::LocalToCell(const glm::vec3& local, const glm::vec3& size) {
    return {AxisCell(local.x, size.x), AxisCell(local.y, size.y), AxisCell(local.z, size.z)};
}

glm::vec3 Grid::CellToLocal(const glm::ivec3& cell, const glm::vec3& size) {
    return glm::vec3(cell) * size;
}

glm::vec3 Grid::CellCenterLocal(const glm::ivec3& cell, const glm::vec3& size) {
    return (glm::vec3(cell) + 0.5f) * size;
}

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
