#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Ref.h"
#include "engine/tilemap/Grid.h"
#include "engine/tilemap/Tilemap.h"

namespace game {

class GridManager;

// What the grid's probes share: the world-to-cell mapping of the grid and its floor layers, and
// the floors' ground, wall and lava layers. It is worked out once and kept while no transform
// anywhere has changed and the grid, the layer lists and the floor layers' lattices are the same,
// so a swipe's probes share it, and so do the swipes of a room that stands still.
//
// Cells and centres come out exactly as Grid::WorldToCell and Tilemap::GetCellCenterWorld give
// them. Under a plain grid (unit cells; no rotation or scaling but mirroring; an offset on a
// 1/256 lattice) a floor layer that shares the grid's cells has exact centres, and so are the
// points a unit step from them: a swipe then knows every cell it passes without converting.
class ProbeSpace {
public:
    // What a probe reads of a cell on one floor.
    struct Reading {
        eng::Tilemap* wall = nullptr; // the wall layer with a tile there, if any
        bool lava = false;
        bool ground = false;
    };

    // Brings the mapping up to date; cheap when nothing it depends on has changed.
    void Refresh(const GridManager& owner) {
        if (!Matches(owner)) Rebuild(owner);
    }

    // Cells go out by reference: a glm::ivec3 returned by value travels as a packed register
    // pair, and unpacking it stalls the next load, which showed in every probe.
    // True when world is a centre NoteCentre kept.
    bool CellOf(glm::vec2 world, glm::ivec3& cell) {
        const std::uint64_t key = KeyOf(world);
        for (const Known& known : _known)
            if (known.key == key && known.valid) {
                cell = known.cell;
                return known.centre;
            }
        Convert(world, cell);
        Keep(key, cell, false);
        return false;
    }

    // The cell of from + dir * k, where from lies in fromCell (fromCentre as CellOf said).
    void CellAhead(glm::vec2 from, bool fromCentre, const glm::ivec3& fromCell, glm::vec2 dir, int k,
                   glm::ivec3& cell) {
        const bool unit = IsUnitStep(dir);
        if (unit && k == 0)
            cell = fromCell;
        else if (unit && k == 1 && fromCentre)
            cell = fromCell + glm::ivec3(_gridSign * glm::ivec2(dir), 0);
        else
            CellOf(from + dir * static_cast<float>(k), cell);
    }

    // world is the centre of cell on floor f, as CenterOf gave it.
    void NoteCentre(glm::vec2 world, const glm::ivec3& cell, int f) {
        if (_layers[static_cast<size_t>(f)].sharesGridCells && std::abs(cell.x) < kPlainReach &&
            std::abs(cell.y) < kPlainReach)
            Keep(KeyOf(world), cell, true);
    }

    // The centre of cell on a floor that has a layer.
    glm::vec2 CenterOf(const glm::ivec3& cell, int floor) const {
        const Layer& layer = _layers[static_cast<size_t>(floor)];
        const glm::vec3 local = eng::Grid::CellCenterLocal(cell, layer.cellSize);
        // The matrix product without its zero terms: the same floats come out.
        if (layer.toWorldAxes.aligned) return layer.toWorldAxes.scale * glm::vec2(local) + layer.toWorldAxes.offset;
        return glm::vec2(layer.toWorld * glm::vec4(local, 1.0f));
    }

    // The cell's layers on floor f. Only a plan keeps the reading: the cell a pass ends in is
    // the one the next pass's first probe stands on, and no tile changes while a plan is made.
    Reading Read(int f, const glm::ivec3& c) {
        if (_readingKept && f == _readFloor && c == _readCell) return _reading;
        const eng::Tilemap* lavaLayer = lava(f);
        const eng::Tilemap* ground = floor(f);
        const Reading reading{WallWithTile(f, c), lavaLayer && lavaLayer->HasTile(c), ground && ground->HasTile(c)};
        _reading = reading;
        _readingKept = _planning;
        _readFloor = f;
        _readCell = c;
        return reading;
    }

    // Readings are kept only between StartPlan and EndPlan.
    void StartPlan() {
        _planning = true;
        _readingKept = false;
    }
    void EndPlan() { _planning = _readingKept = false; }

    // The layers of floor f as the last refresh found them: null where a list has none.
    eng::Tilemap* floor(int f) const { return At(_floors, f); }
    eng::Tilemap* lava(int f) const { return At(_lava, f); }
    size_t lavaCount() const { return _lava.size(); }

    // The wall layer of floor f (or one of its active child layers) that holds a tile at c.
    eng::Tilemap* WallWithTile(int f, const glm::ivec3& c) const {
        eng::Tilemap* layer = At(_walls, f);
        if (!layer || layer->HasTile(c)) return layer;
        return _wallHasChildren[static_cast<size_t>(f)] ? ChildWallWithTile(*layer, c) : nullptr;
    }

private:
    // Cells this near the origin keep every float of a plain grid exact.
    static constexpr int kPlainReach = 1 << 12;

    // A matrix that only scales and moves x and y, kept as those four numbers.
    struct Axes {
        bool aligned = false;
        glm::vec2 scale{1.0f};
        glm::vec2 offset{0.0f};
    };
    struct Layer {
        const eng::Tilemap* layer = nullptr;
        eng::Ref<eng::Grid> lattice;
        bool hasLattice = false;
        glm::vec3 cellSize{0.0f};
        glm::mat4 toWorld{1.0f};
        Axes toWorldAxes;
        // On a plain grid, with the grid's own matrix and cells.
        bool sharesGridCells = false;
    };
    struct Known {
        std::uint64_t key = 0;
        glm::ivec3 cell{0};
        bool valid = false;
        bool centre = false;
    };

    static eng::Tilemap* At(const std::vector<eng::Tilemap*>& list, int index) {
        return index >= 0 && static_cast<size_t>(index) < list.size() ? list[static_cast<size_t>(index)] : nullptr;
    }
    static Axes AxesOf(const glm::mat4& m);
    static eng::Tilemap* ChildWallWithTile(const eng::Tilemap& layer, const glm::ivec3& c);

    void Convert(glm::vec2 world, glm::ivec3& cell) const;
    // One of the four unit steps, bit for bit: integer compares, where float ones would also
    // test for NaN. A -0 takes the long way, which is as right.
    static bool IsUnitStep(glm::vec2 dir) {
        constexpr std::uint32_t kOne = 0x3f800000u, kMinusOne = 0xbf800000u;
        const auto x = std::bit_cast<std::uint32_t>(dir.x), y = std::bit_cast<std::uint32_t>(dir.y);
        return (x == 0 && (y == kOne || y == kMinusOne)) || (y == 0 && (x == kOne || x == kMinusOne));
    }
    // Points are told apart by their bits: one compare, and -0 and NaN need no thought.
    static std::uint64_t KeyOf(glm::vec2 world) { return std::bit_cast<std::uint64_t>(world); }
    // A pass starts where the last one ended and converts that point twice, so two are kept.
    void Keep(std::uint64_t key, const glm::ivec3& cell, bool centre) {
        for (Known& known : _known)
            if (known.key == key && known.valid) {
                known.centre = known.centre || centre;
                return;
            }
        // Field by field: a whole-struct copy goes through wider stores than the loads that
        // read the fields back, which stalls them.
        Known& slot = _known[static_cast<size_t>(_nextKnown)];
        slot.key = key;
        slot.cell = cell;
        slot.valid = true;
        slot.centre = centre;
        _nextKnown ^= 1;
    }
    bool Matches(const GridManager& owner) const;
    void Rebuild(const GridManager& owner);

    bool _built = false;
    std::uint64_t _transformChanges = 0;
    const eng::Grid* _grid = nullptr;
    glm::vec3 _gridCellSize{0.0f};
    glm::mat4 _worldToGrid{1.0f};
    Axes _toGrid;
    float _localZ = 0.0f; // world z is 0
    glm::ivec2 _gridSign{1};
    std::vector<Layer> _layers;
    std::vector<eng::Tilemap*> _floors;
    std::vector<eng::Tilemap*> _walls;
    std::vector<bool> _wallHasChildren;
    std::vector<eng::Tilemap*> _lava;

    std::array<Known, 2> _known{};
    int _nextKnown = 0;
    bool _planning = false;
    bool _readingKept = false;
    int _readFloor = 0;
    glm::ivec3 _readCell{0};
    Reading _reading;
};

} // namespace game
