#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/artgen/Palette.h"

namespace artgen {

struct ArtSprite {
    std::string name;
    int width = 0;
    int height = 0;
    double fps = 8.0;
    bool loop = false;
    double pivotX = 0.0, pivotY = 0.0;
    // Each frame is `height` rows of `width` palette letters.
    std::vector<std::vector<std::string>> frames;
};

// One .art file: its sprites in declaration order and the palette they were drawn with.
struct ArtGroup {
    std::string name; // "objects", "tiles/meadow"
    Palette palette;
    std::vector<ArtSprite> sprites;

    Rgba ColorOf(char letter) const;
};

// The sprite source format (see tools/art/common.pal for the shared letters):
//     include common.pal
//     color g #4a8c3f
//     sprite coin 16x16 fps 8 loop pivot 8 8
//     frame
//     <height rows of width letters; '.' is transparent>
//     copy coin_gold from coin flipx flipy swap AB CD
// Throws ParseError naming the file and line of the first fault.
class ArtParser {
public:
    static constexpr int kMaxSide = 1024;

    static ArtGroup Parse(std::string_view text, const std::string& label, std::string groupName,
                          const IncludeReader& include);
};

} // namespace artgen
