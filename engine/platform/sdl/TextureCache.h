#pragma once

#include <array>
#include <string>
#include <unordered_map>

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace eng {

class Sprite;

// Sprite pictures as textures, loaded from the asset root at first use and kept. Mirrored
// versions are made once too: mirroring at draw time costs the software renderer a new surface
// per copy.
class TextureCache {
public:
    struct Texture {
        SDL_Texture* texture = nullptr;
        // Every pixel opaque: drawn untinted it is copied, not blended.
        bool opaque = false;
        explicit operator bool() const { return texture != nullptr; }
    };

    explicit TextureCache(SDL_Renderer* renderer);
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // Forgets everything when the asset root has changed since the last frame.
    void BeginFrame();

    // Null for a missing sprite or a file that does not load (logged once per file).
    Texture Get(const Sprite& sprite, bool flipX = false, bool flipY = false);
    // By resource name ("sprite:tiles/ground"), as tiles name their pictures; null for none.
    Texture GetByName(const std::string& name, bool flipX = false, bool flipY = false);

    void Clear();

private:
    struct Entry {
        SDL_Surface* source = nullptr;           // null when the file did not load
        bool opaque = false;
        std::array<SDL_Texture*, 4> textures{};  // by flipX | flipY << 1
    };

    Entry& Find(const std::string& path);
    Texture Variant(Entry& entry, bool flipX, bool flipY);

    SDL_Renderer* _renderer;
    std::string _root;
    std::unordered_map<std::string, Entry> _byPath;
    std::unordered_map<std::string, Entry*> _byName;  // null: the name gives no picture
};

} // namespace eng
