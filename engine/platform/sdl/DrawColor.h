#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

#include <SDL.h>

#include "engine/data/Color.h"

// Colour conversions the drawing passes share. Internal to the SDL backend.
namespace eng::draw {

inline uint8_t Channel(float value) {
    return static_cast<uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}

// Opaque draws skip blending, which the software renderer does much faster.
inline void SetDrawColor(SDL_Renderer* renderer, const Color& color) {
    const uint8_t alpha = Channel(color.a);
    SDL_SetRenderDrawBlendMode(renderer, alpha == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer, Channel(color.r), Channel(color.g), Channel(color.b), alpha);
}

// `opaque`: every pixel of the texture is, so drawn without fading it is a plain copy.
inline void Tint(SDL_Texture* texture, const Color& color, bool opaque = false) {
    const uint8_t alpha = Channel(color.a);
    SDL_SetTextureColorMod(texture, Channel(color.r), Channel(color.g), Channel(color.b));
    SDL_SetTextureAlphaMod(texture, alpha);
    SDL_SetTextureBlendMode(texture, opaque && alpha == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
}

inline Color Scaled(const Color& color, float factor) {
    return {color.r * factor, color.g * factor, color.b * factor, color.a};
}

// Whole pixels, halves rounding up, so neighbouring rects meet without gaps.
inline int Snap(float value) { return static_cast<int>(std::floor(value + 0.5f)); }

inline SDL_Rect SnapRect(float x0, float y0, float x1, float y1) {
    const int left = Snap(std::min(x0, x1));
    const int top = Snap(std::min(y0, y1));
    return {left, top, Snap(std::max(x0, x1)) - left, Snap(std::max(y0, y1)) - top};
}

} // namespace eng::draw
