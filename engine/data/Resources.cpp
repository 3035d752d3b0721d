#include "engine/data/Resources.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <memory>
#include <unordered_map>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/data/AudioClip.h"
#include "engine/data/DataAsset.h"
#include "engine/data/JsonUtil.h"
#include "engine/data/Sprite.h"
#include "engine/data/TemplateAsset.h"

namespace eng {

namespace {

namespace fs = std::filesystem;

// Where a kind's files live under the root and which extensions they may have; an empty extension
// is an unused slot that the loops skip.
struct KindInfo {
    std::string_view folder;
    std::array<std::string_view, 2> extensions;
};

KindInfo InfoOf(AssetKind kind) {
    switch (kind) {
    case AssetKind::Sprite: return {"sprites", {".png", ""}};
    case AssetKind::AudioClip: return {"sounds", {".wav", ".ogg"}};
    case AssetKind::Template: return {"templates", {".json", ""}};
    case AssetKind::Data: return {"", {".json", ""}};
    }
    return {"", {"", ""}};
}

// Both members can be set at once: a placeholder comes with the error that explains it. A null
// asset records a failure, so the name is not tried again.
struct Entry {
    std::unique_ptr<Asset> asset;
    std::string error;
};

// A sprite an atlas description names: frames of its picture.
struct AtlasSprite {
    std::string path;
    Sprite::Animation animation;
};

struct State {
    fs::path root = "assets";
    std::unordered_map<std::string, Entry> cache;
    // Sprites of every sprites/**/*.atlas.json, read at the first sprite lookup.
    std::unordered_map<std::string, AtlasSprite> atlas;
    bool atlasIndexed = false;
};

State& S() {
    static State state;
    return state;
}

// Without a folder no slash is added: '/items.json' would be absolute and replace the root when
// joined to it.
std::string Relative(std::string_view folder, std::string_view file) {
    return folder.empty() ? std::string(file) : std::string(folder) + "/" + std::string(file);
}

constexpr std::string_view kMusicFolder = "music/";
constexpr std::string_view kAtlasSuffix = ".atlas.json";

// The files a name may be, in the order tried.
std::vector<std::string> Candidates(AssetKind kind, std::string_view name) {
    // Music has a folder of its own beside the sounds.
    if (kind == AssetKind::AudioClip && name.starts_with(kMusicFolder))
        return {name.ends_with(".ogg") ? std::string(name) : std::string(name) + ".ogg"};
    const KindInfo info = InfoOf(kind);
    std::vector<std::string> out;
    // A name that already ends in one of its kind's extensions is taken as it stands: 'hit.ogg'
    // gives only sounds/hit.ogg.
    for (std::string_view ext : info.extensions)
        if (!ext.empty() && name.ends_with(ext)) return {Relative(info.folder, name)};
    // Data may have other extensions: 'items.v2' is kept as it is, while 'items' becomes
    // items.json.
    if (kind == AssetKind::Data && fs::path(name).has_extension()) return {Relative(info.folder, name)};
    // A bare name gets each extension in turn: 'hit' gives sounds/hit.wav, then sounds/hit.ogg.
    // Each kind has at least one extension, so the list is not empty and LoadEntry may use its
    // front.
    for (std::string_view ext : info.extensions)
        if (!ext.empty()) out.push_back(Relative(info.folder, std::string(name) + std::string(ext)));
    return out;
}

// PNG stores the high byte first: 00 00 01 40 is 256 + 64 = 320.
std::uint32_t BigEndian32(const unsigned char* p) {
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}

std::uint32_t LittleEndian32(const unsigned char* p) {
    return (std::uint32_t(p[3]) << 24) | (std::uint32_t(p[2]) << 16) | (std::uint32_t(p[1]) << 8) | p[0];
}

// Only the header: width and height sit at fixed places in a PNG's first chunk.
bool ReadPngSize(const fs::path& file, glm::ivec2& size) {
    static constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    unsigned char header[24];
    std::ifstream in(file, std::ios::binary);
    if (!in.read(reinterpret_cast<char*>(header), sizeof(header))) return false;
    if (!std::equal(std::begin(kSignature), std::end(kSignature), header)) return false;
    // Bytes 8 to 11 are the chunk's length and 12 to 15 its type; width follows at 16 and height
    // at 20, so 24 bytes are enough.
    if (std::string_view(reinterpret_cast<char*>(header + 12), 4) != "IHDR") return false;
    const std::uint32_t w = BigEndian32(header + 16);
    const std::uint32_t h = BigEndian32(header + 20);
    // The size is kept in ints, where a larger value would not fit.
    if (w > INT32_MAX || h > INT32_MAX) return false;
    size = {static_cast<int>(w), static_cast<int>(h)};
    return true;
}

// Walks a WAV's chunks up to "data": its size over the byte rate is the length.
float ReadWavLength(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    unsigned char riff[12];
    if (!in.read(reinterpret_cast<char*>(riff), sizeof(riff))) return 0.0f;
    if (std::string_view(reinterpret_cast<char*>(riff), 4) != "RIFF" ||
        std::string_view(reinterpret_cast<char*>(riff + 8), 4) != "WAVE")
        return 0.0f;
    // Stays 0 until a fmt chunk is read, so a data chunk that comes first gives length 0 and no
    // division by zero.
    std::uint32_t byteRate = 0;
    unsigned char chunk[8];
    while (in.read(reinterpret_cast<char*>(chunk), sizeof(chunk))) {
        const std::string_view id(reinterpret_cast<char*>(chunk), 4);
        const std::uint32_t size = LittleEndian32(chunk + 4);
        // 176400 bytes at 88200 bytes a second give 2.0 seconds.
        if (id == "data") return byteRate > 0 ? static_cast<float>(double(size) / byteRate) : 0.0f;
        if (id == "fmt " && size >= 16) {
            unsigned char fmtChunk[16];
            if (!in.read(reinterpret_cast<char*>(fmtChunk), sizeof(fmtChunk))) return 0.0f;
            // The byte rate follows the format, channel count and sample rate, which take 2 + 2 +
            // 4 bytes.
            byteRate = LittleEndian32(fmtChunk + 8);
            // 16 bytes are already read, and RIFF pads odd chunks to an even length: a chunk of 18
            // has 2 left to skip, one of 19 has 3 and a pad byte.
            in.seekg(size - 16 + (size & 1), std::ios::cur);
        } else {
            in.seekg(size + (size & 1), std::ios::cur);
        }
    }
    return 0.0f;
}

// Accepts four whole numbers that make a non-empty frame inside the picture. After a failure `out`
// may hold the refused frame; the caller drops the whole sprite then.
bool ReadFrame(const nlohmann::json& j, glm::ivec2 picture, SpriteFrame& out) {
    if (!j.is_array() || j.size() != 4) return false;
    int v[4];
    for (size_t i = 0; i < 4; ++i) {
        if (!j[i].is_number_integer()) return false;
        const auto n = j[i].get<long long>();
        if (n < 0 || n > INT32_MAX) return false;
        v[i] = static_cast<int>(n);
    }
    out = {v[0], v[1], v[2], v[3]};
    // Subtracting from the picture's size avoids the overflow that x + w could have. In a picture
    // 64 wide, a frame 16 wide may start at 48 at most.
    return out.w > 0 && out.h > 0 && out.x <= picture.x - out.w && out.y <= picture.y - out.h;
}

// One sprite of a description; false with `error` set when it cannot be drawn.
bool ReadAtlasSprite(const nlohmann::json& j, glm::ivec2 picture, Sprite::Animation& out, std::string& error) {
    const auto fail = [&](std::string what) {
        error = std::move(what);
        return false;
    };
    if (!j.is_object()) return fail("not an object");
    const auto frames = j.find("frames");
    if (frames == j.end() || !frames->is_array() || frames->empty())
        return fail("frames: expected a list of [x, y, w, h]");
    for (size_t i = 0; i < frames->size(); ++i) {
        SpriteFrame& frame = out.frames.emplace_back();
        if (!ReadFrame((*frames)[i], picture, frame))
            return fail(
                fmt::format("frames[{}]: expected [x, y, w, h] inside the {}x{} picture", i, picture.x, picture.y));
    }
    if (const auto fps = j.find("fps"); fps != j.end()) {
        if (!fps->is_number() || !(fps->get<double>() > 0.0) || fps->get<double>() > 1000.0)
            return fail("fps: expected a number above 0");
        out.fps = fps->get<float>();
    }
    out.loop = out.frames.size() > 1;
    if (const auto loop = j.find("loop"); loop != j.end()) {
        if (!loop->is_boolean()) return fail("loop: expected true or false");
        out.loop = loop->get<bool>();
    }
    out.pivot = glm::vec2(out.frames.front().w, out.frames.front().h) * 0.5f;
    if (const auto pivot = j.find("pivot"); pivot != j.end()) {
        const bool pair = pivot->is_array() && pivot->size() == 2 && (*pivot)[0].is_number() && (*pivot)[1].is_number();
        if (pair) out.pivot = {(*pivot)[0].get<float>(), (*pivot)[1].get<float>()};
        if (!pair || !std::isfinite(out.pivot.x) || !std::isfinite(out.pivot.y)) return fail("pivot: expected [x, y]");
    }
    return true;
}

// One description file: its sprites go into the index, a fault is logged with the file and key
// and only that part skipped.
void IndexAtlas(const std::string& rel) {
    nlohmann::json j;
    std::string error;
    if (!Resources::ReadJson(rel, j, error)) return Log::Write(LogLevel::Error, error);
    if (!j.is_object()) return Log::Write(LogLevel::Error, rel + ": expected an object with image and sprites");
    const auto image = j.find("image");
    if (image == j.end() || !image->is_string())
        return Log::Write(LogLevel::Error, rel + ": image: expected the picture's file name");
    // The picture is named relative to its description: 'hero.png' in
    // sprites/player/hero.atlas.json is sprites/player/hero.png.
    const std::string folder = fs::path(rel).parent_path().generic_string();
    const std::string picture = Relative(folder, image->get<std::string>());
    glm::ivec2 size(0);
    // The name is checked before the file is opened. The size read here is what the frames are
    // checked against.
    if (!Resources::IsSafeName(image->get<std::string>()) || !ReadPngSize(S().root / picture, size))
        return Log::Write(LogLevel::Error, fmt::format("{}: image: '{}' is not a PNG file", rel, picture));
    const auto sprites = j.find("sprites");
    if (sprites == j.end() || !sprites->is_object())
        return Log::Write(LogLevel::Error, rel + ": sprites: expected an object of sprites by name");
    for (const auto& [name, entry] : sprites->items()) {
        AtlasSprite sprite{picture, {}};
        if (!ReadAtlasSprite(entry, size, sprite.animation, error)) {
            Log::Write(LogLevel::Error, fmt::format("{}: sprites.{}: {}", rel, name, error));
            continue;
        }
        // emplace keeps the first owner of a name. The description's folder is not part of the
        // name, so sprite names share one space across all atlases.
        if (!S().atlas.emplace(name, std::move(sprite)).second)
            Log::Write(LogLevel::Error, fmt::format("{}: sprites.{}: another description has it already", rel, name));
    }
}

void IndexAtlases() {
    if (S().atlasIndexed) return;
    // Set before the work, so a missing folder or a broken description is not tried again at the
    // next sprite lookup.
    S().atlasIndexed = true;
    std::vector<std::string> files;
    std::error_code ec;
    const fs::path sprites = S().root / "sprites";
    // Errors land in `ec` and end the walk; a missing sprites folder leaves the list empty.
    for (auto it = fs::recursive_directory_iterator(sprites, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        const std::string file = it->path().filename().string();
        if (file.ends_with(kAtlasSuffix) && it->is_regular_file(ec))
            files.push_back(it->path().lexically_relative(S().root).generic_string());
    }
    // Sorted, so which of two descriptions wins a name does not depend on the file system.
    std::sort(files.begin(), files.end());
    for (const std::string& rel : files) IndexAtlas(rel);
}

// "sprite:player/idle" -> "player/idle" for a sprite; another kind's prefix is an error.
bool StripPrefix(AssetKind kind, std::string_view& name, std::string& error) {
    const size_t colon = name.find(':');
    if (colon == std::string_view::npos) return true;
    auto prefixed = AssetKindFromPrefix(name.substr(0, colon));
    if (!prefixed) return true; // not a kind: IsSafeName refuses the colon
    if (*prefixed != kind) {
        error = fmt::format("'{}' is not a {}", name, AssetKindPrefix(kind));
        return false;
    }
    name.remove_prefix(colon + 1);
    return true;
}

// Builds what the cache keeps for a name without its prefix. Without a file, sprites and clips
// become placeholders with an error, while templates and data give null.
Entry LoadEntry(AssetKind kind, std::string_view name) {
    if (!Resources::IsSafeName(name))
        return {nullptr, fmt::format("refused asset name '{}': absolute paths and '..' are not allowed", name)};
    const std::vector<std::string> candidates = Candidates(kind, name);
    const std::string* found = nullptr;
    for (const std::string& rel : candidates)
        if (std::error_code ec; fs::is_regular_file(S().root / rel, ec)) {
            found = &rel;
            break;
        }
    // When nothing is found, the message and the placeholder use the first choice, such as
    // sounds/hit.wav for the clip 'hit'.
    const std::string& rel = found ? *found : candidates.front();
    const std::string missing = fmt::format("{} '{}' not found ({})", AssetKindPrefix(kind), name, rel);

    switch (kind) {
    case AssetKind::Sprite: {
        IndexAtlases();
        // An atlas sprite wins over a PNG of the same name. The asset gets its own copy of the
        // frames and does not depend on the index afterwards.
        if (auto it = S().atlas.find(std::string(name)); it != S().atlas.end())
            return {std::make_unique<Sprite>(std::string(name), it->second.path, it->second.animation), {}};
        if (!found) return {std::make_unique<Sprite>(std::string(name), rel, glm::ivec2(0), true), missing};
        glm::ivec2 size(0);
        std::string error;
        // The file exists, so this is no placeholder: the sprite has size zero and carries the
        // error.
        if (!ReadPngSize(S().root / rel, size)) error = rel + ": not a PNG file";
        return {std::make_unique<Sprite>(std::string(name), rel, size, false), error};
    }
    case AssetKind::AudioClip: {
        if (!found) return {std::make_unique<AudioClip>(std::string(name), rel, 0.0f, true), missing};
        return {std::make_unique<AudioClip>(std::string(name), rel, ReadWavLength(S().root / rel), false), {}};
    }
    case AssetKind::Template:
    case AssetKind::Data: {
        if (!found) {
            std::error_code ec;
            if (fs::exists(S().root / rel, ec)) return {nullptr, fmt::format("{}: not a regular file", rel)};
            return {nullptr, missing};
        }
        nlohmann::json json;
        std::string error;
        if (!Resources::ReadJson(rel, json, error)) return {nullptr, error};
        if (kind == AssetKind::Data) return {std::make_unique<DataAsset>(std::string(name), rel, std::move(json)), {}};
        auto blueprint = Blueprint::ParseTemplate(json, rel, error);
        if (!blueprint) return {nullptr, error};
        return {std::make_unique<TemplateAsset>(std::string(name), rel, std::move(blueprint)), {}};
    }
    }
    return {nullptr, missing};
}

// The cache entry for a name, loading it on first use; "sprite:dot" and "dot" share one.
Asset* Lookup(AssetKind kind, std::string_view name, std::string& error, bool& fresh) {
    std::string_view bare = name;
    std::string prefixError;
    const bool prefixOk = StripPrefix(kind, bare, prefixError);
    // With a wrong prefix the whole name goes into the key: 'clip:hit' asked for as a sprite is
    // stored as 'sprite:clip:hit' and cannot take the place of the sprite 'hit'.
    std::string key = std::string(AssetKindPrefix(kind)) + ":" + std::string(prefixOk ? bare : name);
    auto& cache = S().cache;
    auto it = cache.find(key);
    fresh = it == cache.end();
    // A failed name stays in the cache too, so a file added later is seen only after UnloadAll or
    // a new root.
    if (fresh) it = cache.emplace(std::move(key), prefixOk ? LoadEntry(kind, bare) : Entry{nullptr, prefixError}).first;
    // Handed out at every call, not just the first; it also clears old text in `error` when the
    // entry has none.
    error = it->second.error;
    return it->second.asset.get();
}

} // namespace

void Resources::SetRoot(fs::path root) {
    if (root == S().root) return;
    // Keys do not contain the root, so entries left from the old one would answer for the new one.
    UnloadAll();
    S().root = std::move(root);
}

const fs::path& Resources::Root() { return S().root; }

// Destroys the assets, so plain pointers from Load end here. The flag must fall with the index, or
// the atlas sprites would not be found again.
void Resources::UnloadAll() {
    S().cache.clear();
    S().atlas.clear();
    S().atlasIndexed = false;
}

bool Resources::IsSafeName(std::string_view name) {
    if (name.empty() || name.front() == '/' || name.front() == '\\') return false;
    // A colon is a drive ("C:") or a scheme; a NUL would cut the path short.
    if (name.find(':') != std::string_view::npos || name.find('\0') != std::string_view::npos) return false;
    // Compares whole segments, with both slashes as separators: 'a/../b' is refused, 'a..b'
    // passes.
    while (!name.empty()) {
        const size_t sep = name.find_first_of("/\\");
        if (name.substr(0, sep) == "..") return false;
        if (sep == std::string_view::npos) break;
        name.remove_prefix(sep + 1);
    }
    return true;
}

Asset* Resources::Load(AssetKind kind, std::string_view name, std::string& error) {
    bool fresh = false;
    return Lookup(kind, name, error, fresh);
}

Asset* Resources::Load(AssetKind kind, std::string_view name) {
    std::string error;
    bool fresh = false;
    Asset* asset = Lookup(kind, name, error, fresh);
    // Only the call that filled the entry logs. If the overload with `error` came first, this one
    // stays silent and leaves the report to that caller.
    if (fresh && !error.empty()) Log::Write(LogLevel::Error, error);
    return asset;
}

bool Resources::ReadJson(std::string_view relativePath, nlohmann::json& out, std::string& error, bool* missing,
                         std::size_t maxBytes) {
    // Cleared first, so that afterwards it is true only when the file was absent, not when it was
    // refused or did not parse.
    if (missing) *missing = false;
    if (!IsSafeName(relativePath)) {
        error = fmt::format("refused path '{}': absolute paths and '..' are not allowed", relativePath);
        return false;
    }
    std::string text;
    switch (ReadRegularFile(S().root / relativePath, maxBytes, text, error, relativePath)) {
    case FileReadResult::Ok: break;
    case FileReadResult::Missing:
        if (missing) *missing = true;
        return false;
    case FileReadResult::Refused: return false;
    }
    return ParseJson(text, out, error, relativePath);
}

} // namespace eng
