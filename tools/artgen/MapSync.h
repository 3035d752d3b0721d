#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace artgen {

// Copies the generated tilesets into the maps that embed them. In every .tmj under a folder, an
// embedded tileset whose image is a tiles group's atlas ("../../sprites/tiles/meadow.png") is
// replaced by the tileset generated beside that atlas (meadow.tsj), keeping its firstgid and
// its image path. The rest of the map stays as it was: key order, Tiled's one-space indents.
class MapSync {
public:
    struct Result {
        std::vector<std::filesystem::path> written;
        std::vector<std::filesystem::path> unchanged;
        std::vector<std::string> errors; // "<map>: <what>"; such a map is left alone
    };

    static Result Run(const std::filesystem::path& levels);
    // The map's text with its tilesets replaced; `mapFile` places relative image paths.
    // Throws std::runtime_error with the reason when the map or a tileset cannot be read.
    static std::string Sync(const std::string& mapText, const std::filesystem::path& mapFile);
};

} // namespace artgen
