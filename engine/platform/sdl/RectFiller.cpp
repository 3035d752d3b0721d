/*
 * Draws translucent rectangles on a software renderer as repeated copies of a cached one-colour
 * texture, and the rest as plain SDL fills. The cache is keyed by colour and aged by a frame
 * counter, so EndFrame belongs once at the end of each frame. The renderer must outlive this
 * object, whose destructor destroys textures made from it.
 */
#include "engine/platform/sdl/RectFiller.h"

#include <algorithm>

#include <SDL.h>

#include "engine/platform/sdl/DrawColor.h"

namespace eng {

RectFiller::RectFiller(SDL_Renderer* renderer) : _renderer(renderer) {
    SDL_RendererInfo info{};
    _software = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

RectFiller::~RectFiller() {
    for (Tile& tile : _tiles) SDL_DestroyTexture(tile.texture);
}

SDL_Texture* RectFiller::TileOf(uint32_t rgb) {
    for (Tile& tile : _tiles)
        if (tile.rgb == rgb) {
            tile.lastUsed = _frame;
            return tile.texture;
        }
    // No alpha channel: the copy then blends with the texture's constant alpha, the fast path.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kTileWidth, kTileHeight, 32, SDL_PIXELFORMAT_RGB888);
    if (!surface) return nullptr;
    SDL_FillRect(surface, nullptr, rgb);
    SDL_Texture* texture = SDL_CreateTextureFromSurface(_renderer, surface);
    SDL_FreeSurface(surface);
    if (!texture) return nullptr;
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    _tiles.push_back({rgb, texture, _frame});
    return texture;
}

void RectFiller::Fill(const SDL_Rect* rect, const Color& color) {
    const uint8_t alpha = draw::Channel(color.a);
    if (alpha == 0) return;
    SDL_Rect area{};
    if (rect) {
        area = *rect;
    } else {
        SDL_GetRendererOutputSize(_renderer, &area.w, &area.h);
    }
    if (area.w <= 0 || area.h <= 0) return;
    // Channels 255, 128, 0 pack to 0xFF8000. Alpha stays out of the key, so one tile serves every
    // opacity of a colour.
    const uint32_t rgb = (uint32_t{draw::Channel(color.r)} << 16) | (uint32_t{draw::Channel(color.g)} << 8) |
                         draw::Channel(color.b);
    SDL_Texture* tile = alpha < 255 && _software ? TileOf(rgb) : nullptr;
    if (!tile) {
        draw::SetDrawColor(_renderer, color);
        SDL_RenderFillRect(_renderer, &area);
        return;
    }
    SDL_SetTextureAlphaMod(tile, alpha);
    for (int y = 0; y < area.h; y += kTileHeight)
        for (int x = 0; x < area.w; x += kTileWidth) {
            // Edge tiles are cut, not squeezed: a 300x100 area takes pieces of 256x64, 44x64,
            // 256x36 and 44x36.
            const SDL_Rect source{0, 0, std::min(kTileWidth, area.w - x), std::min(kTileHeight, area.h - y)};
            const SDL_Rect dest{area.x + x, area.y + y, source.w, source.h};
            SDL_RenderCopy(_renderer, tile, &source, &dest);
        }
}

void RectFiller::EndFrame() {
    for (size_t i = 0; i < _tiles.size();) {
        // A tile last used in frame 10 goes at the end of frame 131. The last tile fills the gap,
        // so i stays to check it too.
        if (_frame - _tiles[i].lastUsed > kKeepFrames) {
            SDL_DestroyTexture(_tiles[i].texture);
            _tiles[i] = _tiles.back();
            _tiles.pop_back();
        } else {
            ++i;
        }
    }
    ++_frame;
}

} // namespace eng
