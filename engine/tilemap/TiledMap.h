#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "engine/tilemap/TiledProperty.h"

namespace eng {

class Grid;

// One used cell of a tile layer, in Tiled's terms: row 0 is the top row.
struct TiledCell {
    int col = 0;
    int row = 0;
    uint32_t gid = 0;   // flip bits removed
    uint32_t flags = 0; // the flip bits of the gid as saved (TiledMap::kFlip*)

    bool flipHorizontal() const;
    bool flipVertical() const;
    bool flipDiagonal() const;
};

struct TiledObject {
    int id = 0;
    std::string name;
    std::string className;                      // saved as "class" by some Tiled versions and "type" by others
    double x = 0, y = 0, width = 0, height = 0; // pixels, y down
    double rotation = 0;                        // degrees clockwise about (x, y)
    bool visible = true;
    bool point = false;
    bool ellipse = false;
    uint32_t gid = 0;           // tile objects only; flip bits removed
    uint32_t flags = 0;         // the gid's flip bits
    std::string templateSource; // an object template file, as written
    TiledProperties properties;

    bool isTile() const { return gid != 0; }
    // Centre in map pixels. A tile object's (x, y) is its bottom-left corner, a rectangle's or
    // ellipse's its top-left, a point's the point itself; rotation turns about (x, y).
    glm::dvec2 CenterPixels() const;
};

struct TiledTilesetTile {
    int id = 0; // local to the tileset
    std::string className;
    std::string image;
    TiledProperties properties;
};

struct TiledTileset {
    uint32_t firstGid = 0;
    std::string name;
    std::string source; // external tileset (.tsj) path as written, relative to the map; empty when embedded
    int tileWidth = 0, tileHeight = 0, tileCount = 0, columns = 0;
    std::string image;
    std::vector<TiledTilesetTile> tiles; // embedded tilesets: tiles with extra data only

    const TiledTilesetTile* FindTile(int localId) const;
};

struct TiledLayer {
    enum class Kind { Tile, Object, Group, Image };

    Kind kind = Kind::Tile;
    int id = 0;
    std::string name;
    std::string className;
    bool visible = true;
    double opacity = 1.0;
    double offsetX = 0, offsetY = 0; // pixels
    TiledProperties properties;

    int width = 0, height = 0;        // tile layers
    std::vector<TiledCell> cells;     // tile layers: used cells only, in file order
    std::vector<TiledObject> objects; // object groups
    std::vector<TiledLayer> layers;   // group layers: children in file order
};

// A Tiled JSON map (.tmj) read into plain data.
//
// Loading never throws and never gives up on the whole map for one bad part: a field of the
// wrong type, a layer or an object that cannot be read is skipped (or read with defaults) and
// reported as one error line "<file>: <layer or object>: <what>". Only a file that cannot be
// read, is not JSON, or is not a JSON object yields no map.
//
// Bounds: a map more than kMaxSide cells a side is refused (no map); a cell or an object's centre
// beyond kMaxCellCoord cells from the origin, and groups nested deeper than kMaxGroupDepth, are
// left out with a line each. So no cell arithmetic can overflow.
//
// Cells: Tiled counts rows from the top; the game counts y upwards, so map cell (col, row) is
// game cell (col, height - 1 - row). For objects, the cell is the one under the object's centre
// (see TiledObject::CenterPixels); layer offsets are not applied.
class TiledMap {
public:
    static constexpr uint32_t kFlipHorizontal = 0x80000000u;
    static constexpr uint32_t kFlipVertical = 0x40000000u;
    static constexpr uint32_t kFlipDiagonal = 0x20000000u;
    static constexpr uint32_t kRotateHex120 = 0x10000000u;
    static constexpr uint32_t kFlagMask = 0xF0000000u;
    static constexpr int kMaxSide = 4096;
    static constexpr int kMaxCellCoord = 1 << 20;
    static constexpr int kMaxGroupDepth = 16;

    std::string source;                // the name log lines use
    int width = 0, height = 0;         // in tiles
    int tileWidth = 0, tileHeight = 0; // pixels
    bool infinite = false;
    std::string orientation = "orthogonal";
    std::string className;
    TiledProperties properties;
    std::vector<TiledTileset> tilesets; // by ascending firstGid
    std::vector<TiledLayer> layers;
    std::vector<std::string> problems; // every line that was logged, for validation tools

    static std::optional<TiledMap> Load(const std::filesystem::path& file);
    // `source` names the data in log lines.
    static std::optional<TiledMap> Parse(std::string_view text, std::string_view source);
    static std::optional<TiledMap> FromJson(const nlohmann::json& doc, std::string_view source);

    glm::ivec3 ToGameCell(int col, int row) const;
    glm::ivec3 ObjectGameCell(const TiledObject& object) const;
    // The centre of the object's game cell on a unit grid at the origin, and on a real grid.
    glm::vec3 ObjectCellCenter(const TiledObject& object) const;
    glm::vec3 ObjectCellCenterWorld(const TiledObject& object, const Grid& grid) const;

    // By name, depth-first through groups; "Group/Child" names a path.
    const TiledLayer* FindLayer(std::string_view name) const;
    const TiledObject* FindObject(int id) const;
    // The tileset a gid (flip bits removed) belongs to, or none.
    const TiledTileset* TilesetForGid(uint32_t gid) const;
};

} // namespace eng
