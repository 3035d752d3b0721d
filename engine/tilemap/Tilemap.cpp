#include "engine/tilemap/Tilemap.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/data/FieldVisitor.h"
#include "engine/tilemap/Grid.h"

namespace eng {

void Tilemap::Reflect(FieldVisitor& f) {
    f("sortingLayerName", sortingLayerName);
    f("sortingOrder", sortingOrder);
    f("color", color);
    f("edgeSprite", edgeSprite);
    f("shadowSprite", shadowSprite);
}

void Tilemap::SetTile(const glm::ivec3& cell, Tile tile) {
    // Pack masks off high bits, so an unchecked cell would land on another cell's key: x = 1 << 23
    // would share the key of kMinXY.
    if (!InRange(cell)) {
        ENG_LOG_ERROR("tile layer '{}': cell ({}, {}, {}) is outside the range a layer can hold",
                      gameObject() ? gameObject()->Name() : Name(), cell.x, cell.y, cell.z);
        return;
    }
    _tiles.insert_or_assign(Pack(cell), std::move(tile));
    // The pending rescan will visit this tile too, so growing a stale box would be wasted.
    if (_boundsStale) return;
    if (_bounds.empty()) {
        _bounds = {cell, cell};
    } else {
        _bounds.min = glm::min(_bounds.min, cell);
        _bounds.max = glm::max(_bounds.max, cell);
    }
}

bool Tilemap::RemoveTile(const glm::ivec3& cell) {
    if (!InRange(cell) || _tiles.erase(Pack(cell)) == 0) return false;
    // Finding out whether this tile held up an edge would take a full scan, so the scan is left to
    // cellBounds and many removals share one.
    _boundsStale = true;
    return true;
}

const Tile* Tilemap::GetTile(const glm::ivec3& cell) const {
    if (!InRange(cell)) return nullptr;
    auto it = _tiles.find(Pack(cell));
    return it == _tiles.end() ? nullptr : &it->second;
}

void Tilemap::ClearAllTiles() {
    _tiles.clear();
    _bounds = {};
    _boundsStale = false;
}

// Writes the mutable cache although const. After the last tile is removed the loop finds nothing
// and the box stays empty.
CellBounds Tilemap::cellBounds() const {
    if (_boundsStale) {
        _bounds = {};
        bool first = true;
        for (const auto& entry : _tiles) {
            glm::ivec3 cell = Unpack(entry.first);
            if (first) {
                _bounds = {cell, cell};
                first = false;
            } else {
                _bounds.min = glm::min(_bounds.min, cell);
                _bounds.max = glm::max(_bounds.max, cell);
            }
        }
        _boundsStale = false;
    }
    return _bounds;
}

Grid* Tilemap::layoutGrid() const {
    Grid* grid = GetComponentInParent<Grid>();
    if (!grid && !_warnedNoGrid) {
        _warnedNoGrid = true;
        ENG_LOG_WARN("tile layer '{}' has no Grid on itself or a parent; using unit cells", gameObject()->Name());
    }
    return grid;
}

glm::vec3 Tilemap::CellSize() const {
    const Grid* grid = layoutGrid();
    return grid ? grid->cellSize : Grid::kDefaultCellSize;
}

glm::ivec3 Tilemap::WorldToCell(const glm::vec3& world) const {
    return Grid::LocalToCell(transform()->InverseTransformPoint(world), CellSize());
}

glm::vec3 Tilemap::CellToWorld(const glm::ivec3& cell) const {
    return transform()->TransformPoint(Grid::CellToLocal(cell, CellSize()));
}

glm::vec3 Tilemap::GetCellCenterWorld(const glm::ivec3& cell) const {
    return transform()->TransformPoint(Grid::CellCenterLocal(cell, CellSize()));
}

} // namespace eng
