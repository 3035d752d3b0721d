#include "engine/tilemap/TiledMap.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <unordered_set>

#include "engine/core/Log.h"
#include "engine/data/JsonUtil.h"
#include "engine/tilemap/Grid.h"

namespace eng {

namespace {

using nlohmann::json;

// Gives the value as a signed 64-bit integer, or none when it is not a whole number or does not
// fit. Callers narrow the range further for themselves.
std::optional<int64_t> Integer(const json& v) {
    // Unsigned has to be tested first: is_number_integer is true for unsigned values as well, and
    // reading one above INT64_MAX as signed would wrap to a negative number.
    if (v.is_number_unsigned()) {
        uint64_t u = v.get<uint64_t>();
        if (u > static_cast<uint64_t>(INT64_MAX)) return std::nullopt;
        return static_cast<int64_t>(u);
    }
    if (v.is_number_integer()) return v.get<int64_t>();
    if (v.is_number_float()) {
        // Some exporters write whole numbers as 3.0.
        double d = v.get<double>();
        // 3.0 gives 3 and 3.5 gives none. The bound stays just below 2^53, up to which a double
        // holds each whole number exactly, so the cast neither rounds nor overflows.
        if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 9.0e15) return static_cast<int64_t>(d);
    }
    return std::nullopt;
}

// Appends the decoded bytes to `out`, skipping whitespace between characters. False on a character
// outside the alphabet or on data after '='; `out` may then already hold some bytes, so the caller
// must discard it. "AQAAAA==" gives 01 00 00 00, which is tile id 1 in little-endian order.
bool DecodeBase64(std::string_view text, std::vector<uint8_t>& out) {
    auto value = [](char c) -> int {
        if (c >= 'A' && c <= 'Z') return c - 'A';
        if (c >= 'a' && c <= 'z') return c - 'a' + 26;
        if (c >= '0' && c <= '9') return c - '0' + 52;
        if (c == '+') return 62;
        if (c == '/') return 63;
        return -1;
    };
    uint32_t acc = 0;
    int bits = 0;
    bool padding = false;
    for (char c : text) {
        if (c == ' ' || c == '\n' || c == '\r' || c == '\t') continue;
        if (c == '=') {
            padding = true;
            continue;
        }
        int v = value(c);
        // '=' may only end the text: "AQ==AQ" fails at the second 'A'.
        if (v < 0 || padding) return false;
        // Six bits come in per character and a byte leaves as soon as eight are waiting, so 0, 2
        // or 4 bits remain after a byte is taken. Old bits shift out at the top of the unsigned
        // accumulator, which is well defined, and the mask below removes those still above the
        // byte. Bits left at the end of the text are dropped.
        acc = (acc << 6) | static_cast<uint32_t>(v);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<uint8_t>((acc >> bits) & 0xFFu));
        }
    }
    return true;
}

// Reads one map document, reporting each problem as one log line.
class Reader {
public:
    // Keeps a reference and writes straight into the map, which must outlive the reader. The map's
    // source must be set beforehand, since Problem starts its lines with it.
    explicit Reader(TiledMap& map) : _map(map) {}

    void Read(const json& doc);
    bool refused() const { return _refused; }

private:
    TiledMap& _map;
    // Set by the size check in Read alone; other faults leave a usable map. FromJson asks for it
    // afterwards and then returns none.
    bool _refused = false;

    // Writes the line to the log and keeps the same text in the map's problems, so a caller can
    // show it later. An empty `where` means the map as a whole and drops the middle part: "a.tmj:
    // layers is missing". The line is moved away last, after the log has used it.
    void Problem(const std::string& where, const std::string& what) {
        std::string line = where.empty() ? fmt::format("{}: {}", _map.source, what)
                                         : fmt::format("{}: {}: {}", _map.source, where, what);
        Log::Write(LogLevel::Error, line);
        _map.problems.push_back(std::move(line));
    }

    // Null when the key is absent or `o` is not an object. A key holding JSON null does give a
    // pointer, so the readers below report it as a wrong type instead of treating it as absent.
    // The pointer goes into the document and lives as long as that does.
    static const json* Field(const json& o, const char* key) {
        auto it = o.find(key);
        return it == o.end() ? nullptr : &*it;
    }

    // Field readers: an absent field gives the fallback quietly, a field of the wrong type
    // gives it with a problem.
    std::string String(const json& o, const char* key, const std::string& where, std::string fallback = {}) {
        const json* v = Field(o, key);
        if (!v) return fallback;
        if (!v->is_string()) {
            Problem(where, fmt::format("{} is not a string", key));
            return fallback;
        }
        return v->get<std::string>();
    }
    bool Bool(const json& o, const char* key, const std::string& where, bool fallback) {
        const json* v = Field(o, key);
        if (!v) return fallback;
        if (!v->is_boolean()) {
            Problem(where, fmt::format("{} is not true or false", key));
            return fallback;
        }
        return v->get<bool>();
    }
    double Number(const json& o, const char* key, const std::string& where, double fallback) {
        const json* v = Field(o, key);
        if (!v) return fallback;
        if (!v->is_number()) {
            Problem(where, fmt::format("{} is not a number", key));
            return fallback;
        }
        return v->get<double>();
    }
    int Int(const json& o, const char* key, const std::string& where, int fallback) {
        const json* v = Field(o, key);
        if (!v) return fallback;
        // Going through Integer lets 16.0 count as 16 and lets a value such as 5000000000 be
        // caught by the range test instead of being cut down to an int.
        auto i = Integer(*v);
        if (!i || *i < INT_MIN || *i > INT_MAX) {
            Problem(where, fmt::format("{} is not an integer", key));
            return fallback;
        }
        return static_cast<int>(*i);
    }
    int RequiredInt(const json& o, const char* key, const std::string& where, int fallback) {
        // Only absence is handled here; a field that is present but wrong is reported by Int, so
        // each fault yields one line.
        if (!Field(o, key)) {
            Problem(where, fmt::format("{} is missing", key));
            return fallback;
        }
        return Int(o, key, where, fallback);
    }
    // A gid with its flip bits, split.
    bool Gid(const json& v, uint32_t& gid, uint32_t& flags) {
        // Flip bits sit at the top of the 32-bit id, so a flipped tile can exceed INT_MAX; hence
        // the 64-bit read and the limit of 0xFFFFFFFF. On failure both outputs keep the values the
        // caller gave them.
        auto i = Integer(v);
        if (!i || *i < 0 || *i > 0xFFFFFFFFll) return false;
        uint32_t raw = static_cast<uint32_t>(*i);
        gid = raw & ~TiledMap::kFlagMask;
        flags = raw & TiledMap::kFlagMask;
        return true;
    }

    TiledProperties Properties(const json& o, const std::string& where);
    bool PropertyValue(const json& entry, TiledProperty& p, const std::string& where);
    void Tileset(const json& j, size_t index);
    std::optional<TiledLayer> Layer(const json& j, const std::string& parentPath, size_t index, int depth);
    void TileData(const json& j, TiledLayer& layer, const std::string& where);
    void DecodeCells(const json& data, const std::string& encoding, const std::string& compression, int originCol,
                     int originRow, int width, int height, TiledLayer& layer, const std::string& where);
    void ObjectGroup(const json& j, TiledLayer& layer, const std::string& where);
    std::optional<TiledObject> Object(const json& j, size_t index, const std::string& layerWhere);
    void CheckObjectReferences();
};

void Reader::Read(const json& doc) {
    const std::string where; // the map itself
    _map.width = RequiredInt(doc, "width", where, 0);
    _map.height = RequiredInt(doc, "height", where, 0);
    _map.tileWidth = RequiredInt(doc, "tilewidth", where, 0);
    _map.tileHeight = RequiredInt(doc, "tileheight", where, 0);
    if (_map.width < 0 || _map.height < 0 || _map.width > TiledMap::kMaxSide || _map.height > TiledMap::kMaxSide) {
        Problem(where, fmt::format("the map is {}x{} cells; a room may be at most {} cells a side; not read",
                                   _map.width, _map.height, TiledMap::kMaxSide));
        _refused = true;
        return;
    }
    _map.infinite = Bool(doc, "infinite", where, false);
    _map.orientation = String(doc, "orientation", where, "orthogonal");
    if (_map.orientation != "orthogonal")
        Problem(where,
                fmt::format("orientation '{}' is not supported; cells are read as orthogonal", _map.orientation));
    _map.className = String(doc, "class", where);
    _map.properties = Properties(doc, "map");

    if (const json* tilesets = Field(doc, "tilesets")) {
        if (!tilesets->is_array())
            Problem(where, "tilesets is not an array");
        else
            for (size_t i = 0; i < tilesets->size(); ++i) Tileset((*tilesets)[i], i);
    }
    std::stable_sort(_map.tilesets.begin(), _map.tilesets.end(),
                     [](const TiledTileset& a, const TiledTileset& b) { return a.firstGid < b.firstGid; });

    const json* layers = Field(doc, "layers");
    if (!layers) {
        Problem(where, "layers is missing");
    } else if (!layers->is_array()) {
        Problem(where, "layers is not an array");
    } else {
        for (size_t i = 0; i < layers->size(); ++i)
            if (auto layer = Layer((*layers)[i], {}, i, 0)) _map.layers.push_back(std::move(*layer));
    }
    CheckObjectReferences();
}

// Reads the property list of the map, a tileset tile, a layer or an object; `where` names that
// owner in log lines. An absent list is an empty one. Entries without a usable name or value drop
// out singly, and two entries with the same name are both kept in list order.
TiledProperties Reader::Properties(const json& o, const std::string& where) {
    TiledProperties out;
    const json* list = Field(o, "properties");
    if (!list) return out;
    if (!list->is_array()) {
        Problem(where, "properties is not an array");
        return out;
    }
    for (size_t i = 0; i < list->size(); ++i) {
        const json& entry = (*list)[i];
        // An entry that is not an object takes the same path as one without a name, which is why
        // the line gives its index.
        const json* name = entry.is_object() ? Field(entry, "name") : nullptr;
        if (!name || !name->is_string()) {
            Problem(where, fmt::format("property #{} has no name; skipped", i));
            continue;
        }
        TiledProperty p;
        p.name = name->get<std::string>();
        const std::string propWhere = fmt::format("{}: property '{}'", where, p.name);
        if (PropertyValue(entry, p, propWhere)) out.items.push_back(std::move(p));
    }
    return out;
}

bool Reader::PropertyValue(const json& entry, TiledProperty& p, const std::string& where) {
    std::string typeName = "string";
    if (const json* type = Field(entry, "type")) {
        if (!type->is_string()) {
            Problem(where, "type is not a string; skipped");
            return false;
        }
        typeName = type->get<std::string>();
    }
    if (!TiledProperty::TypeFromName(typeName, p.type)) {
        Problem(where, fmt::format("unknown type '{}'; skipped", typeName));
        return false;
    }
    if (const json* pt = Field(entry, "propertytype"); pt && pt->is_string()) p.propertyType = pt->get<std::string>();

    const json* value = Field(entry, "value");
    if (!value) {
        // A class property with every member at its default is saved without a value.
        if (p.type == TiledProperty::Type::Class) {
            p.value = json::object();
            return true;
        }
        Problem(where, "value is missing; skipped");
        return false;
    }
    auto wrong = [&](const char* expected) {
        Problem(where, fmt::format("value of a {} property is not {}; skipped", typeName, expected));
        return false;
    };
    switch (p.type) {
    case TiledProperty::Type::Bool:
        if (!value->is_boolean()) return wrong("true or false");
        p.value = *value;
        return true;
    case TiledProperty::Type::Int: {
        auto i = Integer(*value);
        if (!i) return wrong("an integer");
        p.value = *i;
        return true;
    }
    case TiledProperty::Type::Float:
        if (!value->is_number()) return wrong("a number");
        p.value = value->get<double>();
        return true;
    case TiledProperty::Type::String:
    case TiledProperty::Type::File:
        if (!value->is_string()) return wrong("a string");
        p.value = *value;
        return true;
    case TiledProperty::Type::Color: {
        TiledColor c;
        if (!value->is_string()) return wrong("a colour");
        const auto& text = value->get_ref<const std::string&>();
        if (!text.empty() && !TiledProperty::ParseColor(text, c)) return wrong("a colour");
        p.value = *value;
        return true;
    }
    case TiledProperty::Type::Object: {
        auto i = Integer(*value);
        if (!i || *i < 0 || *i > INT_MAX) return wrong("an object id");
        p.value = static_cast<int>(*i);
        return true;
    }
    case TiledProperty::Type::Class:
        if (!value->is_object()) return wrong("an object");
        p.value = *value;
        return true;
    }
    return false;
}

void Reader::Tileset(const json& j, size_t index) {
    std::string where = fmt::format("tileset #{}", index);
    if (!j.is_object()) {
        Problem(where, "is not an object; skipped");
        return;
    }
    TiledTileset ts;
    ts.name = String(j, "name", where);
    ts.source = String(j, "source", where);
    if (!ts.name.empty())
        where = fmt::format("tileset '{}'", ts.name);
    else if (!ts.source.empty())
        where = fmt::format("tileset '{}'", ts.source);

    const json* firstGid = Field(j, "firstgid");
    auto gid = firstGid ? Integer(*firstGid) : std::nullopt;
    constexpr int64_t kLargestGid = ~TiledMap::kFlagMask;
    if (!gid || *gid < 1 || *gid > kLargestGid) {
        Problem(where, firstGid ? "firstgid is not a tile id; skipped" : "firstgid is missing; skipped");
        return;
    }
    ts.firstGid = static_cast<uint32_t>(*gid);
    ts.tileWidth = Int(j, "tilewidth", where, 0);
    ts.tileHeight = Int(j, "tileheight", where, 0);
    ts.tileCount = Int(j, "tilecount", where, 0);
    ts.columns = Int(j, "columns", where, 0);
    ts.image = String(j, "image", where);

    if (const json* tiles = Field(j, "tiles")) {
        if (!tiles->is_array()) {
            Problem(where, "tiles is not an array");
        } else {
            for (size_t i = 0; i < tiles->size(); ++i) {
                const json& t = (*tiles)[i];
                const json* id = t.is_object() ? Field(t, "id") : nullptr;
                auto localId = id ? Integer(*id) : std::nullopt;
                if (!localId || *localId < 0 || *localId > INT_MAX) {
                    Problem(where, fmt::format("tile #{} has no id; skipped", i));
                    continue;
                }
                TiledTilesetTile tile;
                tile.id = static_cast<int>(*localId);
                const std::string tileWhere = fmt::format("{}: tile {}", where, tile.id);
                tile.className = String(t, "class", tileWhere);
                if (tile.className.empty()) tile.className = String(t, "type", tileWhere);
                tile.image = String(t, "image", tileWhere);
                tile.properties = Properties(t, tileWhere);
                ts.tiles.push_back(std::move(tile));
            }
        }
    }
    _map.tilesets.push_back(std::move(ts));
}

// Reads one layer and, for a group, its children by recursion. None means the layer is left out
// together with anything inside it. `depth` is 0 for a top-level layer, and `parentPath` is used
// for log lines only.
std::optional<TiledLayer> Reader::Layer(const json& j, const std::string& parentPath, size_t index, int depth) {
    // An unnamed layer is shown by its index among its siblings: the third child of "Grid" becomes
    // "Grid/#2".
    auto pathOf = [&](const std::string& name) {
        std::string own = name.empty() ? fmt::format("#{}", index) : name;
        return parentPath.empty() ? own : parentPath + "/" + own;
    };
    if (!j.is_object()) {
        Problem(fmt::format("layer '{}'", pathOf({})), "is not an object; skipped");
        return std::nullopt;
    }
    TiledLayer layer;
    // The name is not known yet, so a fault in the name itself is reported under the index; the
    // text is rebuilt once the name has been read.
    std::string where = fmt::format("layer '{}'", pathOf({}));
    layer.name = String(j, "name", where);
    const std::string path = pathOf(layer.name);
    where = fmt::format("layer '{}'", path);

    const json* type = Field(j, "type");
    // The kind decides where the content lies, so a layer without a readable one cannot be kept
    // even in part.
    if (!type || !type->is_string()) {
        Problem(where, type ? "type is not a string; skipped" : "type is missing; skipped");
        return std::nullopt;
    }
    const auto& kind = type->get_ref<const std::string&>();
    if (kind == "tilelayer")
        layer.kind = TiledLayer::Kind::Tile;
    else if (kind == "objectgroup")
        layer.kind = TiledLayer::Kind::Object;
    else if (kind == "group")
        layer.kind = TiledLayer::Kind::Group;
    else if (kind == "imagelayer")
        layer.kind = TiledLayer::Kind::Image;
    else {
        Problem(where, fmt::format("unknown layer type '{}'; skipped", kind));
        return std::nullopt;
    }

    layer.id = Int(j, "id", where, 0);
    layer.className = String(j, "class", where);
    layer.visible = Bool(j, "visible", where, true);
    layer.opacity = Number(j, "opacity", where, 1.0);
    layer.offsetX = Number(j, "offsetx", where, 0.0);
    layer.offsetY = Number(j, "offsety", where, 0.0);
    layer.properties = Properties(j, where);

    switch (layer.kind) {
    case TiledLayer::Kind::Tile: TileData(j, layer, where); break;
    case TiledLayer::Kind::Object: ObjectGroup(j, layer, where); break;
    case TiledLayer::Kind::Group:
        if (const json* children = Field(j, "layers")) {
            // Bounds the recursion here and in the lookups that later walk the tree. The group at
            // the limit is kept, but its children are not read.
            if (depth >= TiledMap::kMaxGroupDepth) {
                Problem(where, fmt::format("groups are nested more than {} deep; its layers are left out",
                                           TiledMap::kMaxGroupDepth));
            } else if (!children->is_array()) {
                Problem(where, "layers is not an array");
            } else {
                for (size_t i = 0; i < children->size(); ++i)
                    if (auto child = Layer((*children)[i], path, i, depth + 1))
                        layer.layers.push_back(std::move(*child));
            }
        }
        break;
    case TiledLayer::Kind::Image: break;
    }
    return layer;
}

void Reader::TileData(const json& j, TiledLayer& layer, const std::string& where) {
    layer.width = Int(j, "width", where, 0);
    layer.height = Int(j, "height", where, 0);
    const std::string encoding = String(j, "encoding", where, "csv");
    const std::string compression = String(j, "compression", where);

    if (const json* chunks = Field(j, "chunks")) {
        if (!chunks->is_array()) {
            Problem(where, "chunks is not an array");
            return;
        }
        for (size_t i = 0; i < chunks->size(); ++i) {
            const json& chunk = (*chunks)[i];
            const std::string chunkWhere = fmt::format("{}: chunk #{}", where, i);
            if (!chunk.is_object()) {
                Problem(chunkWhere, "is not an object; skipped");
                continue;
            }
            const json* data = Field(chunk, "data");
            if (!data) {
                Problem(chunkWhere, "data is missing");
                continue;
            }
            DecodeCells(*data, encoding, compression, Int(chunk, "x", chunkWhere, 0), Int(chunk, "y", chunkWhere, 0),
                        Int(chunk, "width", chunkWhere, 0), Int(chunk, "height", chunkWhere, 0), layer, chunkWhere);
        }
        return;
    }
    const json* data = Field(j, "data");
    if (!data) {
        Problem(where, "data is missing");
        return;
    }
    // A finite layer's x and y are always 0 in practice, but they do name its origin.
    DecodeCells(*data, encoding, compression, Int(j, "x", where, 0), Int(j, "y", where, 0), layer.width, layer.height,
                layer, where);
}

void Reader::DecodeCells(const json& data, const std::string& encoding, const std::string& compression, int originCol,
                         int originRow, int width, int height, TiledLayer& layer, const std::string& where) {
    std::vector<uint32_t> raw;
    if (encoding == "base64") {
        if (!compression.empty()) {
            Problem(where, fmt::format("data is compressed ({}), which is not supported; save the map with "
                                       "CSV or uncompressed Base64 tile layer format",
                                       compression));
            return;
        }
        std::vector<uint8_t> bytes;
        if (!data.is_string() || !DecodeBase64(data.get_ref<const std::string&>(), bytes) || bytes.size() % 4 != 0) {
            Problem(where, "data is not valid base64 tile data");
            return;
        }
        raw.reserve(bytes.size() / 4);
        for (size_t i = 0; i < bytes.size(); i += 4)
            raw.push_back(uint32_t{bytes[i]} | uint32_t{bytes[i + 1]} << 8 | uint32_t{bytes[i + 2]} << 16 |
                          uint32_t{bytes[i + 3]} << 24);
    } else if (encoding == "csv") {
        if (!data.is_array()) {
            Problem(where, "data is not an array");
            return;
        }
        raw.reserve(data.size());
        int bad = 0;
        for (const json& v : data) {
            uint32_t gid = 0, flags = 0;
            if (!Gid(v, gid, flags)) {
                ++bad;
                raw.push_back(0);
            } else {
                raw.push_back(gid | flags);
            }
        }
        if (bad > 0)
            Problem(where, fmt::format("data holds {} value(s) that are not tile ids; those cells stay empty", bad));
    } else {
        Problem(where, fmt::format("unknown encoding '{}'", encoding));
        return;
    }

    if (width <= 0) {
        if (!raw.empty()) Problem(where, "width is missing or not positive; its tiles cannot be placed");
        return;
    }
    size_t expected = static_cast<size_t>(width) * static_cast<size_t>(std::max(height, 0));
    if (raw.size() != expected)
        Problem(where, fmt::format("data has {} entries for a {}x{} layer; the extra cells are dropped", raw.size(),
                                   width, height));
    size_t count = std::min(raw.size(), expected);
    size_t outside = 0;
    for (size_t i = 0; i < count; ++i) {
        uint32_t gid = raw[i] & ~TiledMap::kFlagMask;
        if (gid == 0) continue;
        // In 64 bits: a chunk near the end of int's range must not wrap round.
        const int64_t col = int64_t{originCol} + static_cast<int64_t>(i % width);
        const int64_t row = int64_t{originRow} + static_cast<int64_t>(i / width);
        if (std::llabs(col) > TiledMap::kMaxCellCoord || std::llabs(row) > TiledMap::kMaxCellCoord) {
            ++outside;
            continue;
        }
        layer.cells.push_back({static_cast<int>(col), static_cast<int>(row), gid, raw[i] & TiledMap::kFlagMask});
    }
    if (outside > 0)
        Problem(where, fmt::format("{} tile(s) lie more than {} cells from the origin; they are left out", outside,
                                   TiledMap::kMaxCellCoord));
}

void Reader::ObjectGroup(const json& j, TiledLayer& layer, const std::string& where) {
    const json* objects = Field(j, "objects");
    // A layer without this key is simply empty, whereas a tile layer without data is reported.
    if (!objects) return;
    if (!objects->is_array()) {
        Problem(where, "objects is not an array");
        return;
    }
    for (size_t i = 0; i < objects->size(); ++i)
        if (auto object = Object((*objects)[i], i, where)) layer.objects.push_back(std::move(*object));
}

std::optional<TiledObject> Reader::Object(const json& j, size_t index, const std::string& layerWhere) {
    if (!j.is_object()) {
        Problem(fmt::format("{}: object #{}", layerWhere, index), "is not an object; skipped");
        return std::nullopt;
    }
    TiledObject o;
    std::string where = fmt::format("{}: object #{}", layerWhere, index);
    o.name = String(j, "name", where);
    o.className = String(j, "class", where);
    if (o.className.empty()) o.className = String(j, "type", where);

    const std::string label = !o.name.empty()        ? fmt::format(" '{}'", o.name)
                              : !o.className.empty() ? fmt::format(" ({})", o.className)
                                                     : std::string{};
    const json* id = Field(j, "id");
    auto idValue = id ? Integer(*id) : std::nullopt;
    if (idValue && *idValue > 0 && *idValue <= INT_MAX) {
        o.id = static_cast<int>(*idValue);
        where = fmt::format("{}: object {}{}", layerWhere, o.id, label);
    } else {
        where = fmt::format("{}: object #{}{}", layerWhere, index, label);
        // Without an id nothing can refer to it, but it still stands in the room.
        Problem(where, id ? "id is not a positive integer; read with id 0" : "id is missing; read with id 0");
    }

    o.x = Number(j, "x", where, 0.0);
    o.y = Number(j, "y", where, 0.0);
    o.width = Number(j, "width", where, 0.0);
    o.height = Number(j, "height", where, 0.0);
    o.rotation = Number(j, "rotation", where, 0.0);
    o.visible = Bool(j, "visible", where, true);
    o.point = Bool(j, "point", where, false);
    o.ellipse = Bool(j, "ellipse", where, false);
    o.templateSource = String(j, "template", where);
    if (const json* gid = Field(j, "gid"); gid && !Gid(*gid, o.gid, o.flags)) Problem(where, "gid is not a tile id");
    o.properties = Properties(j, where);
    const glm::dvec2 centre = o.CenterPixels();
    const double cellX = centre.x / (_map.tileWidth > 0 ? _map.tileWidth : 1);
    const double cellY = centre.y / (_map.tileHeight > 0 ? _map.tileHeight : 1);
    // Also false for NaN and infinity.
    if (!(std::fabs(cellX) <= TiledMap::kMaxCellCoord && std::fabs(cellY) <= TiledMap::kMaxCellCoord)) {
        Problem(where, fmt::format("lies more than {} cells from the origin; skipped", TiledMap::kMaxCellCoord));
        return std::nullopt;
    }
    return o;
}

void Reader::CheckObjectReferences() {
    // Every owner of properties with the text that names it in a log line.
    std::vector<std::pair<const TiledProperties*, std::string>> owners{{&_map.properties, "map"}};
    std::unordered_set<int> ids;
    auto collect = [&](auto& self, const std::vector<TiledLayer>& layers, const std::string& parent) -> void {
        for (const TiledLayer& layer : layers) {
            std::string path = parent.empty() ? layer.name : parent + "/" + layer.name;
            owners.emplace_back(&layer.properties, fmt::format("layer '{}'", path));
            for (const TiledObject& o : layer.objects) {
                owners.emplace_back(&o.properties, fmt::format("layer '{}': object {}", path, o.id));
                if (o.id != 0 && !ids.insert(o.id).second)
                    Problem(fmt::format("layer '{}': object {}", path, o.id), "id is used by another object too");
            }
            self(self, layer.layers, path);
        }
    };
    collect(collect, _map.layers, {});

    auto check = [&](const TiledProperties& props, const std::string& where) {
        for (const TiledProperty& p : props.items) {
            int target = p.AsObjectId();
            if (target != 0 && !ids.contains(target))
                Problem(where,
                        fmt::format("property '{}' refers to object {}, which is not in the map", p.name, target));
        }
    };
    for (const auto& [props, where] : owners) check(*props, where);
}

} // namespace

bool TiledCell::flipHorizontal() const { return flags & TiledMap::kFlipHorizontal; }
bool TiledCell::flipVertical() const { return flags & TiledMap::kFlipVertical; }
bool TiledCell::flipDiagonal() const { return flags & TiledMap::kFlipDiagonal; }

// The position is the corner the object turns about: the top left for shapes, the bottom left for
// tile objects. A 16x16 shape at (32, 16) has its centre at (40, 24), a tile object with those
// numbers at (40, 8). Turned by 90 degrees, the shape's centre moves to (24, 24).
glm::dvec2 TiledObject::CenterPixels() const {
    if (point) return {x, y};
    // From (x, y) to the centre, before rotation; y grows downwards.
    glm::dvec2 half(width / 2.0, isTile() ? -height / 2.0 : height / 2.0);
    // Rotation is in degrees. With y growing downwards, the usual rotation formula turns clockwise
    // on screen for positive angles, as Tiled does.
    double rad = rotation * std::numbers::pi / 180.0;
    double c = std::cos(rad), s = std::sin(rad);
    return {x + half.x * c - half.y * s, y + half.x * s + half.y * c};
}

// Takes the id within the tileset, which is the map-wide id minus firstGid. Null means only that
// the file lists nothing extra for that tile, not that the id is out of range. The pointer holds
// until `tiles` changes.
const TiledTilesetTile* TiledTileset::FindTile(int localId) const {
    for (const auto& t : tiles)
        if (t.id == localId) return &t;
    return nullptr;
}

std::optional<TiledMap> TiledMap::Load(const std::filesystem::path& file) {
    // Forward slashes on each platform, so log lines read the same everywhere.
    const std::string source = file.generic_string();
    std::string text, error;
    if (ReadRegularFile(file, kMaxMapBytes, text, error, source) != FileReadResult::Ok) {
        Log::Write(LogLevel::Error, error);
        return std::nullopt;
    }
    return Parse(text, source);
}

// `source` does not need to be a real file; it names the text in log lines and in the map.
std::optional<TiledMap> TiledMap::Parse(std::string_view text, std::string_view source) {
    json doc;
    std::string error;
    if (!ParseJson(text, doc, error, source)) {
        Log::Write(LogLevel::Error, error);
        return std::nullopt;
    }
    return FromJson(doc, source);
}

// None only when the top level is not an object or the reader refused the map; otherwise a map
// comes back and the caller should look at its problems. In both failing cases the reason is found
// in the log alone, since no map is returned to carry it.
std::optional<TiledMap> TiledMap::FromJson(const json& doc, std::string_view source) {
    if (!doc.is_object()) {
        ENG_LOG_ERROR("{}: not a Tiled map (the top level is not a JSON object)", source);
        return std::nullopt;
    }
    TiledMap map;
    map.source = std::string(source);
    Reader reader(map);
    // After an exception the map keeps what was read so far. Later steps of Read may then not have
    // run, among them the tileset sort and the reference check.
    try {
        reader.Read(doc);
    } catch (const std::exception& e) {
        // Every field is type-checked before use; this is only a last line of defence.
        std::string line = fmt::format("{}: reading stopped early: {}", map.source, e.what());
        Log::Write(LogLevel::Error, line);
        map.problems.push_back(std::move(line));
    }
    if (reader.refused()) return std::nullopt;
    return map;
}

// Turns Tiled's downward rows into upward ones: with height 10, row 0 becomes y 9 and row 9
// becomes y 0. Rows outside the map are allowed, so row 10 gives -1.
glm::ivec3 TiledMap::ToGameCell(int col, int row) const {
    // Saturates, so a far-off object cannot overflow the row arithmetic.
    int64_t y = static_cast<int64_t>(height) - 1 - row;
    return {col, static_cast<int>(std::clamp<int64_t>(y, INT_MIN, INT_MAX)), 0};
}

glm::ivec3 TiledMap::ObjectGameCell(const TiledObject& object) const {
    glm::dvec2 centre = object.CenterPixels();
    double w = tileWidth > 0 ? tileWidth : 1.0;
    double h = tileHeight > 0 ? tileHeight : 1.0;
    // Flooring, unlike a cast, is right left of the origin: a centre at -4 with 16-pixel tiles is
    // column -1, not 0. A centre at (40, 24) in a map 10 rows high is column 2, row 1, and so game
    // cell (2, 8, 0).
    return ToGameCell(Grid::FloorToInt(centre.x / w), Grid::FloorToInt(centre.y / h));
}

glm::vec3 TiledMap::ObjectCellCenter(const TiledObject& object) const {
    // Uses the default cell size, whatever the map's tile size in pixels; the pixels matter only
    // for finding the cell.
    return Grid::CellCenterLocal(ObjectGameCell(object), Grid::kDefaultCellSize);
}

glm::vec3 TiledMap::ObjectCellCenterWorld(const TiledObject& object, const Grid& grid) const {
    return grid.GetCellCenterWorld(ObjectGameCell(object));
}

const TiledLayer* TiledMap::FindLayer(std::string_view name) const {
    if (auto slash = name.find('/'); slash != std::string_view::npos) {
        const TiledLayer* at = nullptr;
        const std::vector<TiledLayer>* level = &layers;
        while (!name.empty()) {
            slash = name.find('/');
            std::string_view part = name.substr(0, slash);
            name = slash == std::string_view::npos ? std::string_view{} : name.substr(slash + 1);
            auto it = std::find_if(level->begin(), level->end(), [&](const TiledLayer& l) { return l.name == part; });
            if (it == level->end()) return nullptr;
            at = &*it;
            level = &at->layers;
        }
        return at;
    }
    auto search = [&](auto& self, const std::vector<TiledLayer>& list) -> const TiledLayer* {
        for (const TiledLayer& l : list) {
            if (l.name == name) return &l;
            if (const TiledLayer* found = self(self, l.layers)) return found;
        }
        return nullptr;
    };
    return search(search, layers);
}

const TiledObject* TiledMap::FindObject(int id) const {
    // Objects read without an id hold 0, so a search for 0 would return one of those instead of
    // nothing.
    if (id == 0) return nullptr;
    auto search = [&](auto& self, const std::vector<TiledLayer>& list) -> const TiledObject* {
        for (const TiledLayer& l : list) {
            for (const TiledObject& o : l.objects)
                if (o.id == id) return &o;
            if (const TiledObject* found = self(self, l.layers)) return found;
        }
        return nullptr;
    };
    return search(search, layers);
}

// Accepts an id with its flip bits still on. Needs the tilesets in ascending firstGid order, as
// Read leaves them, and takes the last that starts at or below the id: with starts 1 and 101, id
// 100 belongs to the first and 101 to the second. The tile count plays no part, so an id past the
// last tileset's end still gives that tileset. Null for an empty cell or an id below the first
// start.
const TiledTileset* TiledMap::TilesetForGid(uint32_t gid) const {
    gid &= ~kFlagMask;
    if (gid == 0) return nullptr;
    const TiledTileset* found = nullptr;
    for (const TiledTileset& ts : tilesets)
        if (ts.firstGid <= gid) found = &ts;
    return found;
}

} // namespace eng
