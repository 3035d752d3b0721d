#include "engine/platform/sdl/SdlRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include <SDL.h>
#include <SDL_image.h>

#include "engine/core/Log.h"
#include "engine/platform/sdl/AdsPanel.h"
#include "engine/platform/sdl/RectFiller.h"
#include "engine/platform/sdl/RenderTargetPool.h"
#include "engine/platform/sdl/TextRenderer.h"
#include "engine/platform/sdl/TextureCache.h"
#include "engine/platform/sdl/UiPass.h"
#include "engine/platform/sdl/WorldPass.h"
#include "engine/render/Camera.h"

namespace eng {

namespace {

// Ties go up, the same way every frame, so a centred image one pixel narrower than the screen
// always leaves the same column empty.
int Edge(float fraction, int pixels) {
    // 0.5 of 5 pixels is 2.5 and gives 3; the extra 0.001 keeps a tie that float rounding left
    // just short from going down.
    return static_cast<int>(std::floor(fraction * static_cast<float>(pixels) + 0.5f + 1e-3f));
}

// Black outside `inside`: cheaper than clearing the whole screen under a full-screen image.
void ClearAround(SDL_Renderer* renderer, const SDL_Rect& inside, glm::ivec2 output) {
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    // Clamping lets the image hang over the output: bands on that side come out empty and are
    // skipped. For an image of 80x50 at (10, 5) in 100x60 the bands are 5 rows above and below,
    // and 10 columns left and right.
    const int top = std::clamp(inside.y, 0, output.y);
    const int bottom = std::clamp(inside.y + inside.h, 0, output.y);
    const int left = std::clamp(inside.x, 0, output.x);
    const int right = std::clamp(inside.x + inside.w, 0, output.x);
    const SDL_Rect bands[4] = {{0, 0, output.x, top},
                               {0, bottom, output.x, output.y - bottom},
                               {0, top, left, bottom - top},
                               {right, top, output.x - right, bottom - top}};
    for (const SDL_Rect& band : bands)
        if (band.w > 0 && band.h > 0) SDL_RenderFillRect(renderer, &band);
}

// Rounds up for either sign, as C++ division already truncates towards zero: 7 / 4 gives 2, -7 / 4
// gives -1.
int CeilDiv(int value, int divisor) { return value >= 0 ? (value + divisor - 1) / divisor : -(-value / divisor); }

// SDL's software stretch steps through the source rows in 16.16 fixed point from half a step in.
// While the step's rounding adds up to less than that half step over the whole picture, every
// destination row shows the same source row in a copy of a few rows as in the copy of all.
bool StretchKeepsRows(int rows, int scale) {
    // For scale 3 the step is 21845 and loses 1 per source row, so up to 10922 rows pass; for
    // scale 4 nothing is lost and any height passes. The scale must be at least 1.
    const int64_t step = 65536 / scale;
    const int64_t drift = static_cast<int64_t>(rows * scale - 1) * (65536 - step * scale);
    return drift <= (step / 2) * scale;
}

} // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer)
    : _renderer(renderer),
      _textures(std::make_unique<TextureCache>(renderer)),
      _text(std::make_unique<TextRenderer>(renderer)),
      _targets(std::make_unique<RenderTargetPool>(renderer)),
      _fill(std::make_unique<RectFiller>(renderer)),
      _world(std::make_unique<WorldPass>(renderer, *_textures, *_text)),
      _ui(std::make_unique<UiPass>(renderer, *_textures, *_text, *_fill)),
      _ads(std::make_unique<AdsPanel>(renderer, *_textures, *_text, *_fill)) {
    SDL_RendererInfo info{};
    // If SDL cannot describe the renderer this stays false, and CopyUncovered then copies the
    // whole image.
    _software = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

SdlRenderer::~SdlRenderer() = default;

glm::ivec2 SdlRenderer::OutputSize() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(_renderer, &w, &h);
    return {w, h};
}

int SdlRenderer::worldDrawnCount() const { return _world->drawnCount(); }
int SdlRenderer::uiDrawnCount() const { return _ui->drawnCount(); }

void SdlRenderer::Draw(Engine& engine) {
    _textures->BeginFrame();
    _text->BeginFrame();
    // Drawing code that ran since the last frame may have left a target, viewport or clip set; the
    // size read below must be the window's output.
    SDL_SetRenderTarget(_renderer, nullptr);
    SDL_RenderSetViewport(_renderer, nullptr);
    SDL_RenderSetClipRect(_renderer, nullptr);
    const glm::ivec2 output = OutputSize();
    // Must precede DrawWorld, where CopyUncovered reads coveredRows().
    _ui->Prepare(engine, output);

    if (const Camera* camera = Camera::main()) {
        DrawWorld(engine, *camera, output);
    } else {
        // Without a camera nothing else would paint over the previous frame; the interface is
        // still drawn on top.
        SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(_renderer, 0, 0, 0, 255);
        SDL_RenderClear(_renderer);
    }
    _ui->Draw();
    _adsShown = _ads->Draw(output);

    _text->EndFrame();
    _targets->EndFrame();
    _fill->EndFrame();
}

void SdlRenderer::DrawWorld(Engine& engine, const Camera& camera, glm::ivec2 output) {
    const ViewportRect& view = camera.rect;
    const int left = Edge(view.x, output.x);
    const int top = Edge(1.0f - view.y - view.height, output.y);
    SDL_Rect dest{left, top, Edge(view.x + view.width, output.x) - left, Edge(1.0f - view.y, output.y) - top};
    glm::ivec2 targetSize{dest.w, dest.h};
    // A pixel camera's image is enlarged by its whole factor, centred where the viewport is.
    if (camera.pixelTargetScale > 0 && camera.pixelTargetSize.x > 0 && camera.pixelTargetSize.y > 0) {
        targetSize = camera.pixelTargetSize;
        const glm::ivec2 enlarged = targetSize * camera.pixelTargetScale;
        dest = {dest.x + (dest.w - enlarged.x) / 2, dest.y + (dest.h - enlarged.y) / 2, enlarged.x, enlarged.y};
    }
    ClearAround(_renderer, dest, output);
    if (targetSize.x <= 0 || targetSize.y <= 0) return;
    SDL_Texture* target = _targets->Acquire(targetSize);
    if (!target) return;

    SDL_SetRenderTarget(_renderer, target);
    _world->Draw(engine, camera, targetSize);
    SDL_SetRenderTarget(_renderer, nullptr);
    CopyUncovered(target, targetSize, dest, output);
}

void SdlRenderer::CopyUncovered(SDL_Texture* target, glm::ivec2 targetSize, const SDL_Rect& dest, glm::ivec2 output) {
    const int scale = dest.h / targetSize.y;
    const bool inside = dest.x >= 0 && dest.y >= 0 && dest.x + dest.w <= output.x && dest.y + dest.h <= output.y;
    const std::vector<UiPass::Band>& covered = _ui->coveredRows();
    // The partial copy needs a whole factor and an image fully on the output. The scale check has
    // to stand before StretchKeepsRows, which divides by the scale.
    if (covered.empty() || !_software || !inside || scale < 1 || dest.h != targetSize.y * scale ||
        !StretchKeepsRows(targetSize.y, scale)) {
        SDL_RenderCopy(_renderer, target, nullptr, &dest);
        return;
    }
    // Whole rows of the image, copied around the ones the interface hides anyway.
    int row = 0;
    // Copies the source rows from `row` up to `end`, and nothing when a former band already
    // reached past `end`.
    const auto copyTo = [&](int end) {
        if (end <= row) return;
        const SDL_Rect source{0, row, targetSize.x, end - row};
        const SDL_Rect to{dest.x, dest.y + row * scale, dest.w, (end - row) * scale};
        SDL_RenderCopy(_renderer, target, &source, &to);
    };
    for (const UiPass::Band& band : covered) {
        // Rounding the start up and the end down skips only rows that are hidden entirely. With
        // dest.y 90 and scale 5, a band from 102 to 118 gives rows 3 and 4, pixels 105 to 115;
        // rows 2 and 5 show in part and are copied.
        const int first = std::clamp(CeilDiv(band.top - dest.y, scale), 0, targetSize.y);
        const int last = std::clamp((band.bottom - dest.y) / scale, 0, targetSize.y);
        if (first >= last) continue;
        copyTo(first);
        // Never moves back, so overlapping or unordered bands cannot make a row be copied twice.
        row = std::max(row, last);
    }
    copyTo(targetSize.y);
}

bool SdlRenderer::SavePng(const std::string& path) {
    SDL_SetRenderTarget(_renderer, nullptr);
    const glm::ivec2 size = OutputSize();
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, size.x, size.y, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) {
        ENG_LOG_ERROR("screenshot {}: {}", path, SDL_GetError());
        return false;
    }
    bool saved = SDL_RenderReadPixels(_renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, surface->pixels, surface->pitch) ==
                 0;
    if (!saved) ENG_LOG_ERROR("screenshot {}: cannot read the frame back: {}", path, SDL_GetError());
    if (saved && IMG_SavePNG(surface, path.c_str()) != 0) {
        ENG_LOG_ERROR("screenshot {}: {}", path, IMG_GetError());
        saved = false;
    }
    SDL_FreeSurface(surface);
    return saved;
}

} // namespace eng
