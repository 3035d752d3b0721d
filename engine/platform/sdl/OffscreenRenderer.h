#pragma once

#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/platform/sdl/Picture.h"

struct SDL_Surface;
struct SDL_Renderer;

namespace eng {

class Engine;
class SdlRenderer;

// Draws frames into a picture in memory with SDL's software renderer: no window and no video
// driver, so screenshots and reference pictures work anywhere.
class OffscreenRenderer {
public:
    explicit OffscreenRenderer(glm::ivec2 size);
    ~OffscreenRenderer();
    OffscreenRenderer(const OffscreenRenderer&) = delete;
    OffscreenRenderer& operator=(const OffscreenRenderer&) = delete;

    // False when the surface or the renderer could not be made (logged); Draw then does nothing.
    bool ok() const { return _draw != nullptr; }
    glm::ivec2 size() const { return _size; }
    // A new picture size; what was drawn is lost.
    void Resize(glm::ivec2 size);

    void Draw(Engine& engine);
    bool SavePng(const std::string& path);
    // The last frame as RGBA pixels.
    Picture Read() const;

private:
    void Create();
    void Release();

    glm::ivec2 _size;
    SDL_Surface* _surface = nullptr;
    SDL_Renderer* _renderer = nullptr;
    std::unique_ptr<SdlRenderer> _draw;
};

} // namespace eng
