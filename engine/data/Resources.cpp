#include "engine/data/Resources.h"

#include <array>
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

struct Entry {
    std::unique_ptr<Asset> asset;
    std::string error;
};

struct State {
    fs::path root = "assets";
    std::unordered_map<std::string, Entry> cache;
};

State& S() {
    static State state;
    return state;
}

std::string Relative(std::string_view folder, std::string_view file) {
    return folder.empty() ? std::string(file) : std::string(folder) + "/" + std::string(file);
}

// The files a name may be, in the order tried.
std::vector<std::string> Candidates(AssetKind kind, std::string_view name) {
    const KindInfo info = InfoOf(kind);
    std::vector<std::string> out;
    for (std::string_view ext : info.extensions)
        if (!ext.empty() && name.ends_with(ext)) return {Relative(info.folder, name)};
    if (kind == AssetKind::Data && fs::path(name).has_extension()) return {Relative(info.folder, name)};
    for (std::string_view ext : info.extensions)
        if (!ext.empty()) out.push_back(Relative(info.folder, std::string(name) + std::string(ext)));
    return out;
}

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
    if (std::string_view(reinterpret_cast<char*>(header + 12), 4) != "IHDR") return false;
    const std::uint32_t w = BigEndian32(header + 16);
    const std::uint32_t h = BigEndian32(header + 20);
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
    std::uint32_t byteRate = 0;
    unsigned char chunk[8];
    while (in.read(reinterpret_cast<char*>(chunk), sizeof(chunk))) {
        const std::string_view id(reinterpret_cast<char*>(chunk), 4);
        const std::uint32_t size = LittleEndian32(chunk + 4);
        if (id == "data") return byteRate > 0 ? static_cast<float>(double(size) / byteRate) : 0.0f;
        if (id == "fmt " && size >= 16) {
            unsigned char fmtChunk[16];
            if (!in.read(reinterpret_cast<char*>(fmtChunk), sizeof(fmtChunk))) return 0.0f;
            byteRate = LittleEndian32(fmtChunk + 8);
            in.seekg(size - 16 + (size & 1), std::ios::cur);
        } else {
            in.seekg(size + (size & 1), std::ios::cur);
        }
    }
    return 0.0f;
}

// "sprite:player/idle" -> "player/idle" for a sprite; another kind's prefix is an error.
bool StripPrefix(AssetKind kind, std::string_view& name, std::string& error) {
    const size_t colon = name.find(':');
    if (colon == std::string_view::npos) return true;
    auto prefixed = AssetKindFromPrefix(name.substr(0, colon));
    if (!prefixed) return true;  // not a kind: IsSafeName refuses the colon
    if (*prefixed != kind) {
        error = fmt::format("'{}' is not a {}", name, AssetKindPrefix(kind));
        return false;
    }
    name.remove_prefix(colon + 1);
    return true;
}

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
    const std::string& rel = found ? *found : candidates.front();
    const std::string missing = fmt::format("{} '{}' not found ({})", AssetKindPrefix(kind), name, rel);

    switch (kind) {
    case AssetKind::Sprite: {
        if (!found) return {std::make_unique<Sprite>(std::string(name), rel, glm::ivec2(0), true), missing};
        glm::ivec2 size(0);
        std::string error;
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
    std::string key = std::string(AssetKindPrefix(kind)) + ":" + std::string(prefixOk ? bare : name);
    auto& cache = S().cache;
    auto it = cache.find(key);
    fresh = it == cache.end();
    if (fresh) it = cache.emplace(std::move(key), prefixOk ? LoadEntry(kind, bare) : Entry{nullptr, prefixError}).first;
    error = it->second.error;
    return it->second.asset.get();
}

} // namespace

void Resources::SetRoot(fs::path root) {
    if (root == S().root) return;
    UnloadAll();
    S().root = std::move(root);
}

const fs::path& Resources::Root() { return S().root; }

void Resources::UnloadAll() { S().cache.clear(); }

bool Resources::IsSafeName(std::string_view name) {
    if (name.empty() || name.front() == '/' || name.front() == '\\') return false;
    // A colon is a drive ("C:") or a scheme; a NUL would cut the path short.
    if (name.find(':') != std::string_view::npos || name.find('\0') != std::string_view::npos) return false;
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
    if (fresh && !error.empty()) Log::Write(LogLevel::Error, error);
    return asset;
}

bool Resources::ReadJson(std::string_view relativePath, nlohmann::json& out, std::string& error, bool* missing,
                         std::size_t maxBytes) {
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
