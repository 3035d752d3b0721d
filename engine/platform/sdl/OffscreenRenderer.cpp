/*
 * Draws the game into a memory surface and hands the result out as a picture or a PNG file. Create
 * builds a chain of surface, SDL software renderer and SdlRenderer, each relying on the one
 * before; Release takes it down and Resize does both. Draw fills the surface, and Read copies it
 * into a Picture, which SavePng writes.
 */
#include "engine/platform/sdl/OffscreenRenderer.h"

#include <SDL.h>

#include "engine/core/Log.h"
#include "engine/platform/sdl/SdlRenderer.h"

namespace eng {

// A software renderer over a surface needs no SDL subsystem, so nothing is initialised.
OffscreenRenderer::OffscreenRenderer(glm::ivec2 size) : _size(size) { Create(); }

OffscreenRenderer::~OffscreenRenderer() { Release(); }

void OffscreenRenderer::Create() {
    if (_size.x <= 0 || _size.y <= 0) {
        ENG_LOG_ERROR("an offscreen picture of {}x{} pixels cannot be drawn", _size.x, _size.y);
        return;
    }
    _surface = SDL_CreateRGBSurfaceWithFormat(0, _size.x, _size.y, 32, SDL_PIXELFORMAT_ARGB8888);
    if (_surface) _renderer = SDL_CreateSoftwareRenderer(_surface);
    if (!_renderer) {
        ENG_LOG_ERROR("no software renderer for a {}x{} picture: {}", _size.x, _size.y, SDL_GetError());
        // Also frees the surface when only the renderer could not be made, so a failed Create
        // leaves no half-built chain.
        Release();
        return;
    }
    _draw = std::make_unique<SdlRenderer>(_renderer);
}

void OffscreenRenderer::Release() {
    // Users go before what they use: first the drawing object, then the renderer, then the
    // surface.
    _draw.reset();
    if (_renderer) SDL_DestroyRenderer(_renderer);
    if (_surface) SDL_FreeSurface(_surface);
    _renderer = nullptr;
    _surface = nullptr;
}

void OffscreenRenderer::Resize(glm::ivec2 size) {
    if (size == _size && ok()) return;
    Release();
    _size = size;
    Create();
}

void OffscreenRenderer::Draw(Engine& engine) {
    if (!_draw) return;
    _draw->Draw(engine);
    // The software renderer draws when its queue is flushed.
    SDL_RenderFlush(_renderer);
}

bool OffscreenRenderer::SavePng(const std::string& path) {
    std::string error;
    if (!ok()) {
        ENG_LOG_ERROR("screenshot {}: there is no picture to save", path);
        return false;
    }
    if (!Read().Save(path, error)) {
        ENG_LOG_ERROR("screenshot {}", error);
        return false;
    }
    return true;
}

Picture OffscreenRenderer::Read() const {
    Picture picture;
    if (!_surface) return picture;
    // Drawing still in the queue has to reach the surface before its pixels are copied.
    SDL_RenderFlush(_renderer);
    picture.size = _size;
    // Four bytes per pixel, so 320x200 takes 256000. The cast comes first so that the product is
    // computed in size_t rather than int.
    picture.rgba.resize(static_cast<size_t>(_size.x) * _size.y * 4);
    SDL_LockSurface(_surface);
    // The surface's rows may be padded to its pitch, while the output rows are packed at width
    // times 4. RGBA32 means the bytes lie in the order R, G, B, A on any machine.
    SDL_ConvertPixels(_size.x, _size.y, _surface->format->format, _surface->pixels, _surface->pitch,
                      SDL_PIXELFORMAT_RGBA32, picture.rgba.data(), _size.x * 4);
    SDL_UnlockSurface(_surface);
    return picture;
}

} // namespace eng
