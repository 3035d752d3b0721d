#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tools/artgen/ArtParser.h"

namespace artgen {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba; // rows top to bottom, 4 bytes a pixel
};

struct FrameRect {
    int x = 0, y = 0, w = 0, h = 0;
};

// A group's frames packed into one picture, in declaration order, left to right in rows of a
// fixed width: a group of 32x32 sprites is a grid of 8 columns, which Tiled reads as a tileset.
class Atlas {
public:
    static constexpr int kWidth = 256;
    static constexpr int kTileSize = 32;

    struct Entry {
        std::string name; // "<group>/<sprite>"
        std::vector<FrameRect> frames;
        double fps;
        bool loop;
        double pivotX, pivotY;
    };

    explicit Atlas(const ArtGroup& group);

    const Image& image() const { return _image; }
    const std::vector<Entry>& entries() const { return _entries; }

    // The description the engine reads (<group>.atlas.json), `imageFile` relative to it.
    std::string DescriptionJson(std::string_view imageFile) const;
    // The group as a Tiled tileset (.tsj): every frame a tile, each with a "sprite" property
    // naming the sprite it belongs to; animated sprites carry their animation for the editor.
    std::string TilesetJson(std::string_view name, std::string_view imageFile) const;

private:
    Image _image;
    std::vector<Entry> _entries;
};

} // namespace artgen
