#pragma once

#include <cstdint>
#include <vector>

#include "engine/data/Color.h"

struct SDL_Rect;
struct SDL_Renderer;
struct SDL_Texture;

namespace eng {

// Fills rectangles with a colour, translucent ones included. SDL's software renderer blends a
// filled rectangle pixel by pixel three times slower than it copies an opaque picture with a
// constant alpha, so there translucent fills are tiled copies of a small picture of the colour.
class RectFiller {
public:
    static constexpr int kTileWidth = 256;
    static constexpr int kTileHeight = 64;
    static constexpr int kKeepFrames = 120;

    explicit RectFiller(SDL_Renderer* renderer);
    ~RectFiller();
    RectFiller(const RectFiller&) = delete;
    RectFiller& operator=(const RectFiller&) = delete;

    // Null for the whole output.
    void Fill(const SDL_Rect* rect, const Color& color);
    // Lets go of the tiles of colours not filled with for a while.
    void EndFrame();

private:
    struct Tile {
        uint32_t rgb;
        SDL_Texture* texture;
        uint64_t lastUsed;
    };

    SDL_Texture* TileOf(uint32_t rgb);

    SDL_Renderer* _renderer;
    bool _software = false;
    std::vector<Tile> _tiles;
    uint64_t _frame = 0;
};

} // namespace eng
