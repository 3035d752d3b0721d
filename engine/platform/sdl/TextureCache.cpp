#include "engine/platform/sdl/TextureCache.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <system_error>
#include <thread>

#include <SDL.h>
#include <SDL_image.h>

#include "engine/core/Log.h"
#include "engine/data/Resources.h"
#include "engine/data/Sprite.h"

namespace eng {

namespace {

bool Opaque(const SDL_Surface* surface, const SpriteFrame& rect) {
    for (int y = rect.y; y < rect.y + rect.h; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(surface->pixels) +
                                                            static_cast<size_t>(y) * surface->pitch);
        for (int x = rect.x; x < rect.x + rect.w; ++x)
            if ((row[x] >> 24) != 0xFF) return false;
    }
    return true;
}

uint64_t Pack(const SpriteFrame& r) {
    return (uint64_t(uint16_t(r.x)) << 48) | (uint64_t(uint16_t(r.y)) << 32) | (uint64_t(uint16_t(r.w)) << 16) |
           uint64_t(uint16_t(r.h));
}

SDL_Surface* Mirrored(SDL_Surface* source, bool flipX, bool flipY) {
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, source->w, source->h, 32, source->format->format);
    if (!out) return nullptr;
    const int rowBytes = source->w * 4;
    for (int y = 0; y < source->h; ++y) {
        const auto* from = static_cast<const uint8_t*>(source->pixels) + static_cast<size_t>(y) * source->pitch;
        auto* to = static_cast<uint8_t*>(out->pixels) + static_cast<size_t>(flipY ? source->h - 1 - y : y) * out->pitch;
        if (!flipX) {
            std::memcpy(to, from, static_cast<size_t>(rowBytes));
            continue;
        }
        for (int x = 0; x < source->w; ++x)
            std::memcpy(to + static_cast<std::ptrdiff_t>(source->w - 1 - x) * 4,
                        from + static_cast<std::ptrdiff_t>(x) * 4, 4);
    }
    return out;
}

// The cache keeps ARGB8888, the software renderer's own layout; takes `loaded` over. PNGs with
// alpha load as ABGR8888: SDL's general conversion of those took a fifth of the time of decoding
// them, and a converted copy costs as much fresh memory again, so red and blue swap in place and
// the pixels move to a surface that says ARGB8888.
SDL_Surface* ToArgb(SDL_Surface* loaded) {
    if (loaded->format->format != SDL_PIXELFORMAT_ABGR8888 || (loaded->flags & SDL_PREALLOC)) {
        SDL_Surface* converted = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(loaded);
        return converted;
    }
    for (int y = 0; y < loaded->h; ++y) {
        auto* row =
            reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(loaded->pixels) + static_cast<size_t>(y) * loaded->pitch);
        for (int x = 0; x < loaded->w; ++x) {
            const uint32_t p = row[x];
            row[x] = (p & 0xFF00FF00u) | ((p & 0x00FF0000u) >> 16) | ((p & 0x000000FFu) << 16);
        }
    }
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormatFrom(loaded->pixels, loaded->w, loaded->h, 32, loaded->pitch,
                                                          SDL_PIXELFORMAT_ARGB8888);
    if (out) {
        // SDL frees the pixels of a surface that did not get them from outside, as it allocated them.
        out->flags = (out->flags & ~SDL_PREALLOC) | (loaded->flags & SDL_SIMD_ALIGNED);
        loaded->flags |= SDL_PREALLOC;
    }
    SDL_FreeSurface(loaded);
    return out;
}

// The picture of a file in the cache's layout, or null with why. Touches nothing shared, so
// pictures decode on threads side by side.
SDL_Surface* Decode(const std::string& file, std::string& error) {
    SDL_Surface* loaded = IMG_Load(file.c_str());
    if (!loaded) {
        error = IMG_GetError();
        return nullptr;
    }
    SDL_Surface* argb = ToArgb(loaded);
    if (!argb) error = SDL_GetError();
    return argb;
}

} // namespace

TextureCache::TextureCache(SDL_Renderer* renderer) : _renderer(renderer), _root(Resources::Root().string()) {
    // Here, once: the decoding threads then only read SDL_image's state.
    IMG_Init(IMG_INIT_PNG);
    // SDL works out the CPU's features on first use, unguarded: threads that get there together
    // can leave it believing the CPU has none, and then it finds no audio conversion for the rest
    // of the session. Asked here, before any decoding thread, the answer is settled.
    SDL_SIMDGetAlignment();
}

TextureCache::~TextureCache() { Clear(); }

void TextureCache::BeginFrame() {
    if (Resources::Root().native() == _root) return;
    Clear();
    _root = Resources::Root().string();
}

void TextureCache::Clear() {
    for (auto& [path, entry] : _byPath) {
        for (SDL_Texture* texture : entry.textures)
            if (texture) SDL_DestroyTexture(texture);
        if (entry.source) SDL_FreeSurface(entry.source);
    }
    _byPath.clear();
    _byName.clear();
}

TextureCache::Entry& TextureCache::Find(const std::string& path) {
    auto it = _byPath.find(path);
    if (it != _byPath.end()) return it->second;
    std::string error;
    SDL_Surface* decoded = Decode((Resources::Root() / path).string(), error);
    return Store(path, decoded, error);
}

TextureCache::Entry& TextureCache::Store(const std::string& path, SDL_Surface* decoded, const std::string& error) {
    Entry& entry = _byPath[path];
    entry.source = decoded;
    if (!entry.source)
        ENG_LOG_ERROR("{}: cannot load the picture: {}", (Resources::Root() / path).string(), error);
    else
        entry.opaque = Opaque(entry.source, {0, 0, entry.source->w, entry.source->h});
    return entry;
}

void TextureCache::Prefetch(const std::vector<const Sprite*>& sprites) {
    _toDecode.clear();
    for (const Sprite* sprite : sprites)
        if (sprite && !sprite->missing() && !_byPath.contains(sprite->path()) &&
            std::find(_toDecode.begin(), _toDecode.end(), sprite->path()) == _toDecode.end())
            _toDecode.push_back(sprite->path());
    // One alone is decoded when it is drawn: a thread would only add its start.
    if (_toDecode.size() < 2) return;
    struct Job {
        std::string file;
        SDL_Surface* decoded = nullptr;
        std::string error;
    };
    std::vector<Job> jobs(_toDecode.size());
    std::vector<std::thread> threads;
    threads.reserve(jobs.size());
    for (size_t i = 0; i < jobs.size(); ++i) {
        jobs[i].file = (Resources::Root() / _toDecode[i]).string();
        try {
            threads.emplace_back([&job = jobs[i]] {
                job.decoded = Decode(job.file, job.error);
                // SDL keeps its error text per thread and frees it only for threads of its own.
                SDL_TLSCleanup();
            });
        } catch (const std::system_error&) {
            // No threads here (the browser): decoded in place.
            jobs[i].decoded = Decode(jobs[i].file, jobs[i].error);
        }
    }
    for (std::thread& thread : threads) thread.join();
    for (size_t i = 0; i < jobs.size(); ++i) Store(_toDecode[i], jobs[i].decoded, jobs[i].error);
}

TextureCache::Texture TextureCache::Variant(Entry& entry, const Sprite& sprite, int frame, bool flipX, bool flipY) {
    if (!entry.source) return {};
    SDL_Texture*& texture = entry.textures[(flipX ? 1 : 0) | (flipY ? 2 : 0)];
    if (!texture) {
        SDL_Surface* pixels = (flipX || flipY) ? Mirrored(entry.source, flipX, flipY) : entry.source;
        if (pixels) texture = SDL_CreateTextureFromSurface(_renderer, pixels);
        if (pixels && pixels != entry.source) SDL_FreeSurface(pixels);
        if (!texture) {
            // Once: without its source the entry gives no more pictures.
            ENG_LOG_ERROR("cannot make a texture of a picture: {}", SDL_GetError());
            SDL_FreeSurface(entry.source);
            entry.source = nullptr;
            return {};
        }
        SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
    }
    const int w = entry.source->w, h = entry.source->h;
    const std::vector<SpriteFrame>& frames = sprite.frames();
    SpriteFrame rect = frames[frame >= 0 && frame < static_cast<int>(frames.size()) ? frame : 0];
    // A plain picture, or a description that does not fit the file: the whole picture.
    const bool inside = rect.w > 0 && rect.h > 0 && rect.x + rect.w <= w && rect.y + rect.h <= h;
    if (!inside || (rect.w == w && rect.h == h)) return {texture, entry.opaque, {0, 0, w, h}};
    auto opaque = entry.opaqueFrames.find(Pack(rect));
    if (opaque == entry.opaqueFrames.end())
        opaque = entry.opaqueFrames.emplace(Pack(rect), Opaque(entry.source, rect)).first;
    if (flipX) rect.x = w - rect.x - rect.w;
    if (flipY) rect.y = h - rect.y - rect.h;
    return {texture, opaque->second, rect};
}

TextureCache::Texture TextureCache::Get(const Sprite& sprite, int frame, bool flipX, bool flipY) {
    if (sprite.missing()) return {};
    return Variant(Find(sprite.path()), sprite, frame, flipX, flipY);
}

TextureCache::Texture TextureCache::GetByName(const std::string& name, double seconds, bool flipX, bool flipY) {
    if (name.empty()) return {};
    auto it = _byName.find(name);
    // The sprite goes when Resources unloads it; the picture stays cached by its file.
    if (it == _byName.end() || (it->second.entry && !it->second.sprite)) {
        Sprite* sprite = Resources::Load<Sprite>(name);
        Entry* entry = sprite && !sprite->missing() ? &Find(sprite->path()) : nullptr;
        it = _byName.insert_or_assign(name, Named{entry, sprite}).first;
    }
    const Named& named = it->second;
    const Sprite* sprite = named.sprite.Get();
    if (!named.entry || !sprite) return {};
    return Variant(*named.entry, *sprite, sprite->FrameAt(seconds), flipX, flipY);
}

} // namespace eng
