#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/data/Sprite.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace eng {

// Sprite pictures as textures, loaded from the asset root at first use and kept; the sprites of
// one atlas share its texture. Mirrored versions are made once too: mirroring at draw time costs
// the software renderer a new surface per copy.
class TextureCache {
public:
    struct Texture {
        SDL_Texture* texture = nullptr;
        // Every pixel of the frame opaque: drawn untinted it is copied, not blended.
        bool opaque = false;
        // Where the frame lies in the texture (in the mirrored one, for a mirrored texture).
        SpriteFrame source{};
        explicit operator bool() const { return texture != nullptr; }
    };

    explicit TextureCache(SDL_Renderer* renderer);
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // Forgets everything when the asset root has changed since the last frame.
    void BeginFrame();

    // Decodes the pictures of these sprites that are not cached yet, side by side on threads of
    // their own: a screen that opens with several atlases waits for the largest, not their sum.
    void Prefetch(const std::vector<const Sprite*>& sprites);

    // Frame `frame` of a sprite (the first for one out of range); null for a missing sprite or
    // a file that does not load (logged once per file).
    Texture Get(const Sprite& sprite, int frame, bool flipX = false, bool flipY = false);
    // By resource name ("sprite:tiles/ground"), as tiles name their pictures, showing the frame
    // of `seconds` on the clock; null for none.
    Texture GetByName(const std::string& name, double seconds, bool flipX = false, bool flipY = false);

    void Clear();

private:
    struct Entry {
        SDL_Surface* source = nullptr; // null when the file did not load
        bool opaque = false;
        std::array<SDL_Texture*, 4> textures{};          // by flipX | flipY << 1
        std::unordered_map<uint64_t, bool> opaqueFrames; // of atlas frames, by packed rect
    };
    struct Named {
        Entry* entry = nullptr; // null: the name gives no picture
        Ref<Sprite> sprite;
    };

    Entry& Find(const std::string& path);
    Entry& Store(const std::string& path, SDL_Surface* decoded, const std::string& error);
    Texture Variant(Entry& entry, const Sprite& sprite, int frame, bool flipX, bool flipY);

    SDL_Renderer* _renderer;
    std::string _root;
    std::unordered_map<std::string, Entry> _byPath;
    std::unordered_map<std::string, Named> _byName;
    std::vector<std::string> _toDecode;
};

} // namespace eng
