#pragma once

#include <array>
#include <cstdint>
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
// them.
class ProbeSpace {
public:
    // What a probe reads of a cell on one floor.
    struct Reading {
        eng::Tilemap* wall = nullptr;  // the wall layer with a tile there, if any
        bool lava = false;
        bool ground = false;
    };

    // Brings the mapping up to date; cheap when nothing it depends on has changed.
    void Refresh(const GridManager& owner) {
        if (!Matches(owner)) Rebuild(owner);
    }

    // Cells go out by reference: a glm::ivec3 returned by value travels as a packed register
    // pair, and unpacking it stalls the next load, which showed in every probe.
    // A pass converts its start point twice and the next pass starts where it ended, so the
    // last two points are kept.
    void CellOf(glm::vec2 world, glm::ivec3& cell) {
        for (const Known& known : _known)
            if (known.valid && known.world == world) {
                cell = known.cell;
                return;
            }
        Convert(world, cell);
        _known[_nextKnown] = {true, world, cell};
        _nextKnown ^= 1;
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
    const Reading& Read(int f, const glm::ivec3& c) {
        if (_readingKept && f == _readFloor && c == _readCell) return _reading;
        _reading.wall = WallWithTile(f, c);
        const eng::Tilemap* lavaLayer = lava(f);
        _reading.lava = lavaLayer && lavaLayer->HasTile(c);
        const eng::Tilemap* ground = floor(f);
        _reading.ground = ground && ground->HasTile(c);
        _readingKept = _planning;
        _readFloor = f;
        _readCell = c;
        return _reading;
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
    };
    struct Known {
        bool valid = false;
        glm::vec2 world{0.0f};
        glm::ivec3 cell{0};
    };

    static eng::Tilemap* At(const std::vector<eng::Tilemap*>& list, int index) {
        return index >= 0 && static_cast<size_t>(index) < list.size() ? list[static_cast<size_t>(index)] : nullptr;
    }
    static Axes AxesOf(const glm::mat4& m);
    static eng::Tilemap* ChildWallWithTile(const eng::Tilemap& layer, const glm::ivec3& c);

    void Convert(glm::vec2 world, glm::ivec3& cell) const;
    bool Matches(const GridManager& owner) const;
    void Rebuild(const GridManager& owner);

    bool _built = false;
    std::uint64_t _transformChanges = 0;
    const eng::Grid* _grid = nullptr;
    glm::vec3 _gridCellSize{0.0f};
    glm::mat4 _worldToGrid{1.0f};
    Axes _toGrid;
    float _localZ = 0.0f;  // world z is 0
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
