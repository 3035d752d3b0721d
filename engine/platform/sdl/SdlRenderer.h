#pragma once

#include <memory>
#include <string>

#include <glm/glm.hpp>

struct SDL_Rect;
struct SDL_Renderer;
struct SDL_Texture;

namespace eng {

class AdsPanel;
class Camera;
class Engine;
class RectFiller;
class RenderTargetPool;
class TextRenderer;
class TextureCache;
class UiPass;
class WorldPass;

// Draws one frame of the loaded scenes with an SDL_Renderer it does not own: the main camera's
// world pass into a low-resolution target enlarged by a whole factor onto the camera's
// viewport, then every shown canvas at screen resolution, then the local ads panel while an
// advertisement shows.
class SdlRenderer {
public:
    explicit SdlRenderer(SDL_Renderer* renderer);
    ~SdlRenderer();
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    // Leaves the frame in the renderer's output; presenting it is the caller's business.
    void Draw(Engine& engine);
    // Reads back what the last Draw left in the output. False (logged) when it cannot.
    bool SavePng(const std::string& path);

    // The output's size in pixels.
    glm::ivec2 OutputSize() const;

    // Of the last Draw, for tests and benchmarks.
    int worldDrawnCount() const;
    int uiDrawnCount() const;
    bool adsPanelShown() const { return _adsShown; }

private:
    void DrawWorld(Engine& engine, const Camera& camera, glm::ivec2 output);
    // The enlarging copy, leaving out the rows an opaque interface fill will paint over: on the
    // software renderer that copy is most of a frame.
    void CopyUncovered(SDL_Texture* target, glm::ivec2 targetSize, const SDL_Rect& dest, glm::ivec2 output);

    SDL_Renderer* _renderer;
    std::unique_ptr<TextureCache> _textures;
    std::unique_ptr<TextRenderer> _text;
    std::unique_ptr<RenderTargetPool> _targets;
    std::unique_ptr<RectFiller> _fill;
    std::unique_ptr<WorldPass> _world;
    std::unique_ptr<UiPass> _ui;
    std::unique_ptr<AdsPanel> _ads;
    bool _adsShown = false;
    bool _software = false;
};

} // namespace eng
