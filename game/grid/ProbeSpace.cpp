/*
 * Builds and checks the cached mapping from world points to cells that the grid's probes share.
 * Matches compares the stored pointers, sizes and transform counter with the owner's present
 * state, and on a mismatch Rebuild derives everything again. Convert then works from the stored
 * matrices alone, while the search through a wall's children walks the live hierarchy at each
 * probe. The kept layer pointers are raw, so a refresh has to come before the probes that use
 * them.
 */
#include "game/grid/ProbeSpace.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/grid/GridManager.h"

namespace game {

namespace {

// The first layer at or below `at` that holds a tile at c; inactive layers and what lies under
// them are skipped.
eng::Tilemap* FindActiveLayerWithTile(const eng::Transform& at, const glm::ivec3& c) {
    const eng::GameObject* object = at.gameObject();
    if (!object->activeInHierarchy()) return nullptr;
    if (auto* layer = object->GetComponent<eng::Tilemap>(); layer && layer->HasTile(c)) return layer;
    // Depth first: a parent's own tile wins over its children's, and an earlier sibling's whole
    // subtree is searched before the next sibling.
    for (int i = 0; i < at.childCount(); ++i)
        if (eng::Tilemap* found = FindActiveLayerWithTile(*at.GetChild(i), c)) return found;
    return nullptr;
}

// Order counts as well as content, because a layer's index is its floor number. An empty ref
// matches a kept null.
bool SameLayers(const std::vector<eng::Ref<eng::Tilemap>>& refs, const std::vector<eng::Tilemap*>& kept) {
    if (refs.size() != kept.size()) return false;
    for (size_t i = 0; i < refs.size(); ++i)
        if (refs[i].Get() != kept[i]) return false;
    return true;
}

void KeepLayers(const std::vector<eng::Ref<eng::Tilemap>>& refs, std::vector<eng::Tilemap*>& kept) {
    kept.assign(refs.size(), nullptr);
    for (size_t i = 0; i < refs.size(); ++i) kept[i] = refs[i].Get();
}

// Whole multiples of 1/256 well inside float precision.
bool OnFineLattice(glm::vec2 v) {
    // The negated compare also turns away NaN. For example, 0.5 * 256 = 128 is whole and passes,
    // while 0.3 * 256 = 76.8 differs from its floor and fails.
    for (const float a : {v.x, v.y})
        if (!(std::abs(a) < 4096.0f) || a * 256.0f != std::floor(a * 256.0f)) return false;
    return true;
}

} // namespace

ProbeSpace::Axes ProbeSpace::AxesOf(const glm::mat4& m) {
    Axes axes;
    // x and y depend on x and y alone, and z adds nothing to them.
    axes.aligned = m[1][0] == 0.0f && m[0][1] == 0.0f && m[2][0] == 0.0f && m[2][1] == 0.0f;
    // glm indexes by column, so m[3] holds the translation. Both values are filled in regardless,
    // but they stand for the full x and y mapping only when aligned is true.
    axes.scale = {m[0][0], m[1][1]};
    axes.offset = {m[3][0], m[3][1]};
    return axes;
}

eng::Tilemap* ProbeSpace::ChildWallWithTile(const eng::Tilemap& layer, const glm::ivec3& c) {
    // The layer itself has been asked; an inactive one hides its children too.
    if (!layer.gameObject()->activeInHierarchy()) return nullptr;
    const eng::Transform* at = layer.transform();
    for (int i = 0; i < at->childCount(); ++i)
        if (eng::Tilemap* child = FindActiveLayerWithTile(*at->GetChild(i), c)) return child;
    return nullptr;
}

void ProbeSpace::Convert(glm::vec2 world, glm::ivec3& cell) const {
    // With no grid, world space itself serves as the grid's local space.
    if (!_grid)
        cell = eng::Grid::LocalToCell(glm::vec3(world, 0.0f), eng::Grid::kDefaultCellSize);
    else if (_toGrid.aligned)
        cell = eng::Grid::LocalToCell(glm::vec3(_toGrid.scale * world + _toGrid.offset, _localZ), _gridCellSize);
    else
        cell = eng::Grid::LocalToCell(glm::vec3(_worldToGrid * glm::vec4(world, 0.0f, 1.0f)), _gridCellSize);
}

bool ProbeSpace::Matches(const GridManager& owner) const {
    if (!_built || eng::Transform::changes() != _transformChanges) return false;
    if (owner.grid.Get() != _grid || owner.floors.size() != _layers.size()) return false;
    // cellSize is a plain field compared on its own; the pointer check above comes first, so _grid
    // is read only once it equals the owner's current grid.
    if (_grid && _grid->cellSize != _gridCellSize) return false;
    if (!SameLayers(owner.walls, _walls) || !SameLayers(owner.lavaTiles, _lava)) return false;
    for (size_t f = 0; f < _layers.size(); ++f) {
        const Layer& layer = _layers[f];
        if (owner.floors[f].Get() != layer.layer) return false;
        if (!layer.layer || !layer.hasLattice) continue;
        // hasLattice tells a layer that had no lattice at the rebuild from one whose ref has since
        // become null; the latter forces a rebuild.
        const eng::Grid* lattice = layer.lattice.Get();
        if (!lattice || lattice->cellSize != layer.cellSize) return false;
    }
    // Only having children or not is cached, so going from two children to three needs no rebuild.
    for (size_t f = 0; f < _walls.size(); ++f)
        if (_walls[f] && (_walls[f]->transform()->childCount() > 0) != _wallHasChildren[f]) return false;
    return true;
}

void ProbeSpace::Rebuild(const GridManager& owner) {
    _built = true;
    // Kept points and the kept reading came from the old matrices and layers, so they must go.
    _known = {};
    _readingKept = false;
    _transformChanges = eng::Transform::changes();
    _grid = owner.grid.Get();
    if (_grid) {
        _gridCellSize = _grid->cellSize;
        _worldToGrid = glm::inverse(_grid->transform()->LocalToWorld());
        _toGrid = AxesOf(_worldToGrid);
        // Local z must not vary with x or y either, or the single _localZ could not serve every
        // point.
        _toGrid.aligned = _toGrid.aligned && _worldToGrid[0][2] == 0.0f && _worldToGrid[1][2] == 0.0f;
        _localZ = _worldToGrid[3][2];
        // On a mirrored axis a step of +1 in the world is -1 in cells: with scale.x = -1, dir (1,
        // 0) leads from cell 3 to cell 2.
        _gridSign = {_toGrid.scale.x < 0.0f ? -1 : 1, _toGrid.scale.y < 0.0f ? -1 : 1};
    }
    const bool plainGrid = _grid && _toGrid.aligned && std::abs(_toGrid.scale.x) == 1.0f &&
                           std::abs(_toGrid.scale.y) == 1.0f && _gridCellSize.x == 1.0f && _gridCellSize.y == 1.0f &&
                           OnFineLattice(_toGrid.offset);
    const glm::mat4 gridToWorld = _grid ? _grid->transform()->LocalToWorld() : glm::mat4(1.0f);
    _layers.assign(owner.floors.size(), {});
    KeepLayers(owner.floors, _floors);
    for (size_t f = 0; f < _layers.size(); ++f) {
        Layer& layer = _layers[f];
        layer.layer = _floors[f];
        if (!layer.layer) continue;
        eng::Grid* lattice = layer.layer->layoutGrid();
        layer.lattice = lattice;
        layer.hasLattice = lattice != nullptr;
        layer.cellSize = lattice ? lattice->cellSize : eng::Grid::kDefaultCellSize;
        layer.toWorld = layer.layer->transform()->LocalToWorld();
        layer.toWorldAxes = AxesOf(layer.toWorld);
        // The matrices must be exactly equal, since a cell's centre on this layer is then also its
        // centre on the grid.
        layer.sharesGridCells = plainGrid && layer.toWorld == gridToWorld && layer.cellSize == _gridCellSize;
    }
    KeepLayers(owner.walls, _walls);
    _wallHasChildren.assign(_walls.size(), false);
    for (size_t f = 0; f < _walls.size(); ++f)
        _wallHasChildren[f] = _walls[f] && _walls[f]->transform()->childCount() > 0;
    KeepLayers(owner.lavaTiles, _lava);
}

} // namespace game
