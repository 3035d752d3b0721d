#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace artgen {

// Every .art file under an input folder turned into its outputs under an output folder:
//     <in>/objects.art       -> <out>/objects.png, objects.atlas.json
//     <in>/tiles/meadow.art  -> <out>/tiles/meadow.png, meadow.atlas.json, meadow.tsj
// Groups under tiles/ are Tiled tilesets: 32x32 sprites only, starting ground, wall, lava.
class Generator {
public:
    struct Result {
        std::vector<std::filesystem::path> written;   // relative to the output folder
        std::vector<std::filesystem::path> unchanged; // already as generated: left untouched
        std::vector<std::string> errors;              // "<file>:<line>: <what>"
    };

    static constexpr const char* kTilesFolder = "tiles";

    // Groups with a fault are reported and not written; the others are.
    static Result Run(const std::filesystem::path& in, const std::filesystem::path& out);
    // The .art files under `in`, relative and sorted, so the output never depends on the
    // order the file system lists them in.
    static std::vector<std::filesystem::path> Sources(const std::filesystem::path& in);
};

} // namespace artgen
