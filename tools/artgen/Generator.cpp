#include "tools/artgen/Generator.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#include "tools/artgen/ArtParser.h"
#include "tools/artgen/Atlas.h"
#include "tools/artgen/PngWriter.h"

namespace artgen {

namespace fs = std::filesystem;

namespace {

// The tile ids every map relies on.
constexpr const char* kFixedTiles[] = {"ground", "wall", "lava"};

void CheckTiles(const ArtGroup& group, const std::string& label) {
    for (const ArtSprite& s : group.sprites)
        if (s.width != Atlas::kTileSize || s.height != Atlas::kTileSize)
            throw ParseError{label + ": '" + s.name + "' is " + std::to_string(s.width) + "x" +
                             std::to_string(s.height) + "; a tiles group is a Tiled tileset of 32x32 sprites"};
    for (size_t i = 0; i < std::size(kFixedTiles); ++i)
        if (i >= group.sprites.size() || group.sprites[i].name != kFixedTiles[i])
            throw ParseError{label +
                             ": a tiles group starts with the sprites ground, wall and lava, in that order "
                             "(maps use their tile ids); sprite " +
                             std::to_string(i + 1) + " is " +
                             (i < group.sprites.size() ? "'" + group.sprites[i].name + "'" : "missing")};
}

bool SameContent(const fs::path& file, const std::string& bytes) {
    std::ifstream in(file, std::ios::binary);
    // A file that is absent or cannot be opened counts as different, so Run goes on to write it.
    if (!in) return false;
    const std::string existing((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return existing == bytes;
}

} // namespace

std::vector<fs::path> Generator::Sources(const fs::path& in) {
    std::vector<fs::path> out;
    std::error_code ec;
    // The error_code overloads end the walk on an error instead of throwing.
    for (auto it = fs::recursive_directory_iterator(in, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec))
        if (it->is_regular_file() && it->path().extension() == ".art") out.push_back(it->path().lexically_relative(in));
    std::sort(out.begin(), out.end());
    return out;
}

Generator::Result Generator::Run(const fs::path& in, const fs::path& out) {
    Result result;
    std::error_code ec;
    if (!fs::is_directory(in, ec)) {
        result.errors.push_back(in.generic_string() + ": not a folder");
        return result;
    }
    const IncludeReader include = [&](std::string_view name, std::string& text, std::string& label) {
        return ReadSource(in, name, text, label);
    };
    for (const fs::path& source : Sources(in)) {
        const std::string label = (in / source).generic_string();
        const std::string groupName = fs::path(source).replace_extension().generic_string();
        std::vector<std::pair<fs::path, std::string>> files;
        try {
            std::string text, ignored;
            if (!ReadSource(in, source.generic_string(), text, ignored)) throw ParseError{label + ": cannot read"};
            const ArtGroup group = ArtParser::Parse(text, label, groupName, include);
            if (group.sprites.empty()) throw ParseError{label + ": no sprites"};
            const bool tiles = *source.begin() == kTilesFolder;
            if (tiles) CheckTiles(group, label);
            const Atlas atlas(group);
            const std::string stem = source.stem().string();
            const fs::path folder = source.parent_path();
            const std::vector<uint8_t> png = PngWriter::Encode(atlas.image());
            files.emplace_back(folder / (stem + ".png"), std::string(png.begin(), png.end()));
            files.emplace_back(folder / (stem + ".atlas.json"), atlas.DescriptionJson(stem + ".png"));
            if (tiles) files.emplace_back(folder / (stem + ".tsj"), atlas.TilesetJson(stem, stem + ".png"));
        } catch (const ParseError& e) {
            result.errors.push_back(e.message);
            continue;
        }
        for (const auto& [relative, bytes] : files) {
            const fs::path target = out / relative;
            if (SameContent(target, bytes)) {
                result.unchanged.push_back(relative);
                continue;
            }
            fs::create_directories(target.parent_path(), ec);
            std::ofstream file(target, std::ios::binary | std::ios::trunc);
            file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
            if (!file.flush())
                result.errors.push_back(target.generic_string() + ": cannot write");
            else
                result.written.push_back(relative);
        }
    }
    return result;
}

} // namespace artgen
