/*
 * Keeps one render-target texture per size and hands it out again until it has gone unused for
 * more than kKeepFrames frames. Acquire stamps a texture with the current frame, and EndFrame
 * compares the stamps and advances the counter.
 */
#include "engine/platform/sdl/RenderTargetPool.h"

#include <SDL.h>

#include "engine/core/Log.h"

namespace eng {

RenderTargetPool::~RenderTargetPool() {
    for (Target& target : _targets) SDL_DestroyTexture(target.texture);
}

// Sizes must match exactly. Two calls with one size in a frame return the same texture, so the
// second user draws over the first.
SDL_Texture* RenderTargetPool::Acquire(glm::ivec2 size) {
    for (Target& target : _targets)
        if (target.size == size) {
            target.lastUsed = _frame;
            return target.texture;
        }
    SDL_Texture* texture =
        SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, size.x, size.y);
    if (!texture) {
        if (!_failureLogged) ENG_LOG_ERROR("cannot make a {}x{} render target: {}", size.x, size.y, SDL_GetError());
        _failureLogged = true;
        return nullptr;
    }
    // Copied up opaque and pixel for pixel: the enlargement keeps hard pixel edges.
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
    _targets.push_back({size, texture, _frame});
    return texture;
}

void RenderTargetPool::EndFrame() {
    for (size_t i = 0; i < _targets.size();) {
        // Swap with the last and pop: i stays put because the moved target is unchecked.
        if (_frame - _targets[i].lastUsed > kKeepFrames) {
            SDL_DestroyTexture(_targets[i].texture);
            _targets[i] = _targets.back();
            _targets.pop_back();
        } else {
            ++i;
        }
    }
    ++_frame;
}

} // namespace eng
