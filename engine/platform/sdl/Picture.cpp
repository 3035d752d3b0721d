/*
 * Turns image files into tightly packed RGBA rows and writes such rows back out as PNG. The SDL
 * surfaces involved live only within one call, and both directions name the same pixel format, so
 * bytes keep their order.
 */
#include "engine/platform/sdl/Picture.h"

#include <cstring>

#include <SDL.h>
#include <SDL_image.h>

namespace eng {

bool Picture::Load(const std::string& path, Picture& out, std::string& error) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) {
        error = "cannot read '" + path + "': " + IMG_GetError();
        return false;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) {
        error = "cannot convert '" + path + "': " + SDL_GetError();
        return false;
    }
    out.size = {rgba->w, rgba->h};
    out.rgba.resize(static_cast<size_t>(rgba->w) * rgba->h * 4);
    SDL_LockSurface(rgba);
    // Row by row, since a surface's pitch may be larger than width * 4 while the vector has no
    // padding between rows.
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(out.At(0, y), static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch,
                    static_cast<size_t>(rgba->w) * 4);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    error.clear();
    return true;
}

bool Picture::Save(const std::string& path, std::string& error) const {
    if (empty()) {
        error = "an empty picture is not saved to '" + path + "'";
        return false;
    }
    // The surface borrows the vector's memory, so freeing it leaves the pixels alone. Saving only
    // reads them, which is why the const_cast is acceptable.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(rgba.data()), size.x, size.y, 32,
                                                              size.x * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        error = std::string("cannot wrap the picture: ") + SDL_GetError();
        return false;
    }
    const bool saved = IMG_SavePNG(surface, path.c_str()) == 0;
    if (!saved) error = "cannot write '" + path + "': " + IMG_GetError();
    SDL_FreeSurface(surface);
    return saved;
}

} // namespace eng
