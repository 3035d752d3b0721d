#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/Color.h"
#include "engine/data/Sprite.h"

namespace eng {

class Grid;

// What one cell of a tile layer holds.
struct Tile {
    uint32_t id = 0;      // the map's tile id (gid), flip bits removed
    std::string sprite{}; // resource name of the sprite drawn in the cell
    bool flipX = false;
    bool flipY = false;
    bool flipDiagonal = false;
};

// Used cells of a layer; min and max are inclusive.
struct CellBounds {
    glm::ivec3 min{0};
    glm::ivec3 max{-1};

    bool empty() const { return max.x < min.x || max.y < min.y || max.z < min.z; }
    glm::ivec3 size() const { return empty() ? glm::ivec3(0) : max - min + 1; }
};

// One tile layer: a sparse set of cells on the lattice of the Grid above it. The movement
// probe asks HasTile many times per swipe, so a lookup is one hash probe on a packed key and
// never allocates.
class Tilemap : public Component {
    ENG_COMPONENT(Tilemap)

public:
    // Cells are packed into 64 bits: x and y take 24 bits each, z 16.
    static constexpr int kMinXY = -(1 << 23);
    static constexpr int kMaxXY = (1 << 23) - 1;
    static constexpr int kMinZ = -(1 << 15);
    static constexpr int kMaxZ = (1 << 15) - 1;
    static bool InRange(const glm::ivec3& cell) {
        return cell.x >= kMinXY && cell.x <= kMaxXY && cell.y >= kMinXY && cell.y <= kMaxXY && cell.z >= kMinZ &&
               cell.z <= kMaxZ;
    }

    std::string sortingLayerName = "Default";
    int sortingOrder = 0;
    // Every tile is multiplied by it.
    Color color;
    // The pictures that make a stacked floor read as raised over the one below: its front face
    // and the shadow under it. The renderer draws only tiles; the game lays these out.
    Ref<Sprite> edgeSprite;
    Ref<Sprite> shadowSprite;

    // Only the drawing is data; tiles come from the map through SetTile.
    void Reflect(FieldVisitor& f) override;

    // A cell outside the packable range is refused with a log line.
    void SetTile(const glm::ivec3& cell, Tile tile);
    bool RemoveTile(const glm::ivec3& cell);
    const Tile* GetTile(const glm::ivec3& cell) const;
    bool HasTile(const glm::ivec3& cell) const { return InRange(cell) && _tiles.contains(Pack(cell)); }
    void ClearAllTiles();
    int tileCount() const { return static_cast<int>(_tiles.size()); }
    CellBounds cellBounds() const;

    // Calls f(cell, tile) for every used cell, in no particular order.
    template <class F>
    void ForEachTile(F&& f) const {
        for (const auto& [key, tile] : _tiles) f(Unpack(key), tile);
    }

    // The Grid whose lattice this layer uses: on this object or a parent. Without one the
    // layer acts on unit cells and says so once in the log.
    Grid* layoutGrid() const;
    // Conversions in this layer's own space, so the layer's offset under the grid counts.
    glm::ivec3 WorldToCell(const glm::vec3& world) const;
    glm::vec3 CellToWorld(const glm::ivec3& cell) const;
    glm::vec3 GetCellCenterWorld(const glm::ivec3& cell) const;

private:
    struct KeyHash {
        size_t operator()(uint64_t key) const noexcept {
            // Neighbouring cells differ in a few low bits; mix them across the word.
            key ^= key >> 33;
            key *= 0xff51afd7ed558ccdULL;
            key ^= key >> 33;
            return static_cast<size_t>(key);
        }
    };

    static uint64_t Pack(const glm::ivec3& cell) {
        return (static_cast<uint64_t>(static_cast<uint32_t>(cell.x) & 0xFFFFFFu) << 40) |
               (static_cast<uint64_t>(static_cast<uint32_t>(cell.y) & 0xFFFFFFu) << 16) |
               (static_cast<uint64_t>(static_cast<uint32_t>(cell.z) & 0xFFFFu));
    }
    static glm::ivec3 Unpack(uint64_t key) {
        auto signExtend = [](uint64_t v, int bits) {
            const uint64_t sign = uint64_t{1} << (bits - 1);
            return static_cast<int>(static_cast<int64_t>((v ^ sign) - sign));
        };
        return {signExtend((key >> 40) & 0xFFFFFFu, 24), signExtend((key >> 16) & 0xFFFFFFu, 24),
                signExtend(key & 0xFFFFu, 16)};
    }
    glm::vec3 CellSize() const;

    std::unordered_map<uint64_t, Tile, KeyHash> _tiles;
    mutable CellBounds _bounds;
    mutable bool _boundsStale = false; // a removal may have shrunk them
    mutable bool _warnedNoGrid = false;
};

} // namespace eng
