#include "tools/artgen/MapSync.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include <nlohmann/json.hpp>

namespace artgen {

namespace fs = std::filesystem;

namespace {

bool ReadAll(const fs::path& file, std::string& text) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

// ".../sprites/tiles/<theme>.png": the atlas of a tiles group.
bool NamesTilesGroup(const fs::path& image) {
    // Only the two innermost folders count: assets/sprites/tiles/meadow.png passes,
    // assets/sprites/tiles/cave/a.png does not.
    const fs::path folder = image.parent_path();
    return image.extension() == ".png" && folder.filename() == "tiles" && folder.parent_path().filename() == "sprites";
}

} // namespace

std::string MapSync::Sync(const std::string& mapText, const fs::path& mapFile) {
    // The ordered type keeps the map's keys in their places when it is dumped again. With false as
    // the last argument, bad JSON gives a discarded value instead of a parse exception.
    nlohmann::ordered_json map = nlohmann::ordered_json::parse(mapText, nullptr, false);
    if (map.is_discarded() || !map.is_object()) throw std::runtime_error("not a JSON map");
    auto tilesets = map.find("tilesets");
    if (tilesets == map.end() || !tilesets->is_array()) return mapText;
    bool changed = false;
    for (auto& tileset : *tilesets) {
        // A tileset that the map only refers to by file has no image of its own and is passed
        // over.
        if (!tileset.is_object() || !tileset.contains("image") || !tileset["image"].is_string()) continue;
        const std::string image = tileset["image"].get<std::string>();
        // For assets/levels/a.tmj, "../sprites/tiles/meadow.png" becomes
        // assets/sprites/tiles/meadow.png. This works on the path text alone.
        const fs::path atlas = (mapFile.parent_path() / image).lexically_normal();
        if (!NamesTilesGroup(atlas)) continue;
        const fs::path generated = fs::path(atlas).replace_extension(".tsj");
        std::string text;
        if (!ReadAll(generated, text))
            throw std::runtime_error("tileset '" + image + "': no generated " + generated.generic_string() +
                                     " (run artgen --in tools/art --out assets/sprites first)");
        nlohmann::json fresh = nlohmann::json::parse(text, nullptr, false);
        if (!fresh.is_object()) throw std::runtime_error(generated.generic_string() + " is not a JSON tileset");
        // An embedded tileset carries no file header of its own.
        for (const char* key : {"tiledversion", "type", "version"}) fresh.erase(key);
        // Map cells store firstgid plus the tile id, so a changed firstgid would make them point
        // at other tiles.
        fresh["firstgid"] = tileset.contains("firstgid") ? tileset["firstgid"] : nlohmann::ordered_json(1);
        // The .tsj names its picture relative to itself; the map needs the path as seen from its
        // own folder.
        fresh["image"] = image;
        // Goes through text to turn the sorted json into the ordered type the map uses.
        nlohmann::ordered_json replacement = nlohmann::ordered_json::parse(fresh.dump());
        if (replacement != tileset) {
            tileset = std::move(replacement);
            changed = true;
        }
    }
    // Returning the input itself keeps a map that is up to date but formatted differently from
    // counting as changed.
    if (!changed) return mapText;
    // dump() ends without a newline, so the map's own ending is put back.
    const bool newline = !mapText.empty() && mapText.back() == '\n';
    return map.dump(1) + (newline ? "\n" : "");
}

MapSync::Result MapSync::Run(const fs::path& levels) {
    Result result;
    std::error_code ec;
    std::vector<fs::path> maps;
    for (auto it = fs::recursive_directory_iterator(levels, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec))
        if (it->is_regular_file() && it->path().extension() == ".tmj") maps.push_back(it->path());
    if (ec) result.errors.push_back(levels.generic_string() + ": " + ec.message());
    std::sort(maps.begin(), maps.end());
    for (const fs::path& file : maps) {
        std::string text;
        if (!ReadAll(file, text)) {
            result.errors.push_back(file.generic_string() + ": cannot read");
            continue;
        }
        std::string synced;
        try {
            synced = Sync(text, file);
        } catch (const std::exception& e) {
            result.errors.push_back(file.generic_string() + ": " + e.what());
            continue;
        }
        if (synced == text) {
            result.unchanged.push_back(file);
            continue;
        }
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << synced;
        if (!out.flush())
            result.errors.push_back(file.generic_string() + ": cannot write");
        else
            result.written.push_back(file);
    }
    return result;
}

} // namespace artgen
