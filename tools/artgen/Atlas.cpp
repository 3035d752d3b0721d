#include "tools/artgen/Atlas.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

namespace artgen {

Atlas::Atlas(const ArtGroup& group) {
    // A sprite wider than 256 widens the whole picture, so a frame that starts a new row fits in
    // it.
    int width = kWidth;
    for (const ArtSprite& s : group.sprites) width = std::max(width, s.width);
    int x = 0, y = 0, rowHeight = 0;
    for (const ArtSprite& s : group.sprites) {
        // One entry a sprite, at the same index as in group.sprites; the pixel pass below pairs
        // the two by that index.
        Entry& entry = _entries.emplace_back(Entry{group.name + "/" + s.name, {}, s.fps, s.loop, s.pivotX, s.pivotY});
        for (size_t f = 0; f < s.frames.size(); ++f) {
            // With 32x32 frames and a width of 256, the ninth frame finds x = 256, and 256 + 32 >
            // 256 sends it to (0, 32). A row is as tall as its tallest frame.
            if (x + s.width > width) {
                x = 0;
                y += rowHeight;
                rowHeight = 0;
            }
            entry.frames.push_back({x, y, s.width, s.height});
            x += s.width;
            rowHeight = std::max(rowHeight, s.height);
        }
    }
    _image.width = width;
    // The last row was never closed by a wrap, so its height is added here: nine 32x32 frames end
    // with y = 32 and rowHeight = 32, giving 64.
    _image.height = y + rowHeight;
    // The zero fill is what leaves gaps beside and below frames transparent.
    _image.rgba.assign(size_t(_image.width) * size_t(_image.height) * 4, 0);
    for (size_t i = 0; i < group.sprites.size(); ++i) {
        const ArtSprite& s = group.sprites[i];
        for (size_t f = 0; f < s.frames.size(); ++f) {
            const FrameRect& at = _entries[i].frames[f];
            for (int row = 0; row < s.height; ++row)
                for (int col = 0; col < s.width; ++col) {
                    const Rgba c = group.ColorOf(s.frames[f][size_t(row)][size_t(col)]);
                    // Rows are stored one after another: in a 256 wide picture, pixel (33, 2)
                    // starts at byte (2 * 256 + 33) * 4 = 2180.
                    uint8_t* p = &_image.rgba[(size_t(at.y + row) * size_t(_image.width) + size_t(at.x + col)) * 4];
                    // Fully transparent pixels are all zero, whatever colour the letter had.
                    if (c.a == 0) continue;
                    p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
                }
        }
    }
}

std::string Atlas::DescriptionJson(std::string_view imageFile) const {
    // One sprite a line: small diffs when a sprite changes.
    std::string out = "{\n \"image\": " + nlohmann::json(imageFile).dump() + ",\n \"sprites\": {";
    for (size_t i = 0; i < _entries.size(); ++i) {
        const Entry& e = _entries[i];
        nlohmann::ordered_json sprite;
        nlohmann::ordered_json frames = nlohmann::ordered_json::array();
        for (const FrameRect& r : e.frames) frames.push_back({r.x, r.y, r.w, r.h});
        sprite["frames"] = std::move(frames);
        const auto number = [](double v) {
            return v == std::floor(v) ? nlohmann::json(static_cast<long long>(v)) : nlohmann::json(v);
        };
        sprite["fps"] = number(e.fps);
        sprite["loop"] = e.loop;
        sprite["pivot"] = {number(e.pivotX), number(e.pivotY)};
        out += (i ? ",\n  " : "\n  ") + nlohmann::json(e.name).dump() + ": " + sprite.dump();
    }
    out += "\n }\n}\n";
    return out;
}

std::string Atlas::TilesetJson(std::string_view name, std::string_view imageFile) const {
    // 256 / 32 = 8 columns. The tilecount below counts grid cells, not frames: nine frames take
    // two rows and give 16, with nine objects in tiles.
    const int columns = _image.width / kTileSize;
    int tileCount = 0;
    nlohmann::json tiles = nlohmann::json::array();
    for (const Entry& e : _entries) {
        // Ids count frames across all sprites. They match Tiled's cell numbers only while every
        // frame is 32x32, so that packing order is grid order.
        const int first = tileCount;
        for (size_t f = 0; f < e.frames.size(); ++f, ++tileCount) {
            nlohmann::json tile = {{"id", tileCount},
                                   {"properties", {{{"name", "sprite"}, {"type", "string"}, {"value", e.name}}}}};
            // Only a sprite's first tile carries the animation, which lists all its frames, itself
            // included: two frames starting at id 3 list 3 and 4.
            if (f == 0 && e.frames.size() > 1) {
                nlohmann::json animation = nlohmann::json::array();
                // Milliseconds a frame, rounded: 8 fps gives 125, 12 fps gives 83.
                const int duration = static_cast<int>(std::lround(1000.0 / e.fps));
                for (size_t k = 0; k < e.frames.size(); ++k)
                    animation.push_back({{"duration", duration}, {"tileid", first + static_cast<int>(k)}});
                tile["animation"] = std::move(animation);
            }
            tiles.push_back(std::move(tile));
        }
    }
    // Keys sorted and one-space indents, as Tiled writes its files.
    const nlohmann::json tileset = {{"columns", columns},
                                    {"image", imageFile},
                                    {"imageheight", _image.height},
                                    {"imagewidth", _image.width},
                                    {"margin", 0},
                                    {"name", name},
                                    {"spacing", 0},
                                    {"tilecount", columns * (_image.height / kTileSize)},
                                    {"tiledversion", "1.8.2"},
                                    {"tileheight", kTileSize},
                                    {"tiles", std::move(tiles)},
                                    {"tilewidth", kTileSize},
                                    {"type", "tileset"},
                                    {"version", "1.8"}};
    return tileset.dump(1) + "\n";
}

} // namespace artgen
