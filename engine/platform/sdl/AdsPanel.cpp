/*
 * Draws the local advertisement over the whole screen. Draw asks Showing for the service, takes
 * the boxes from Layout and paints back to front: dimming, panel, texts and, when allowed, the
 * skip button. Layout works with y up and needs no renderer, so input code can use the same boxes;
 * ToSdl flips them only for drawing.
 */
#include "engine/platform/sdl/AdsPanel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string_view>

#include <SDL.h>

#include "engine/platform/sdl/DrawColor.h"
#include "engine/platform/sdl/RectFiller.h"
#include "engine/platform/sdl/TextRenderer.h"
#include "engine/platform/sdl/TextureCache.h"
#include "engine/services/LocalAdsService.h"
#include "engine/services/Services.h"

namespace eng {

namespace {

constexpr Color kDim{0.0f, 0.0f, 0.0f, 0.85f};
constexpr Color kPanel{0.11f, 0.12f, 0.19f, 1.0f};
constexpr Color kPanelEdge{0.45f, 0.48f, 0.65f, 1.0f};
constexpr Color kText{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Color kCaption{0.7f, 0.72f, 0.82f, 1.0f};
constexpr Color kSkip{0.95f, 0.76f, 0.31f, 1.0f};
constexpr Color kSkipText{0.1f, 0.08f, 0.05f, 1.0f};

Rect Box(glm::vec2 center, glm::vec2 size) { return {center - size * 0.5f, center + size * 0.5f}; }

// SDL counts y down from the top: on a screen 1920 high, a box from y 450 to 590 gets its top edge
// at 1330 and its bottom at 1470.
SDL_Rect ToSdl(const Rect& rect, float screenHeight) {
    return draw::SnapRect(rect.min.x, screenHeight - rect.max.y, rect.max.x, screenHeight - rect.min.y);
}

// At least 1, so text and borders never shrink to nothing on a tiny screen.
int Pixels(float units) { return std::max(1, draw::Snap(units)); }

} // namespace

AdsPanelLayout AdsPanel::Layout(glm::ivec2 screenSize) {
    const glm::vec2 screen(screenSize);
    // Laid out on a 1080x1920 portrait reference that fits either way round.
    const float unit = std::max(std::min(screen.x / 1080.0f, screen.y / 1920.0f), 0.01f);
    // 1080x1920 gives unit 1 and a 900x1100 panel; 1920x1080 gives 0.5625 and about 506x619. The
    // 0.92 cap bites only when the 0.01 floor holds unit up.
    const glm::vec2 size = glm::min(glm::vec2(900.0f, 1100.0f) * unit, screen * 0.92f);
    const glm::vec2 center = screen * 0.5f;
    AdsPanelLayout layout;
    layout.panel = Box(center, size);
    const float top = layout.panel.max.y;
    layout.title = {{layout.panel.min.x, top - 200.0f * unit}, {layout.panel.max.x, top}};
    layout.countdown = Box(center + glm::vec2(0.0f, 40.0f * unit), {size.x, 300.0f * unit});
    layout.caption = Box(center - glm::vec2(0.0f, 150.0f * unit), {size.x, 80.0f * unit});
    const glm::vec2 skipSize = glm::vec2(320.0f, 140.0f) * unit;
    // The button sits 40 units in from the panel's bottom-right corner: on 1080x1920 it spans x
    // 630 to 950 and y 450 to 590.
    const glm::vec2 skipCenter{layout.panel.max.x - 40.0f * unit - skipSize.x * 0.5f,
                               layout.panel.min.y + 40.0f * unit + skipSize.y * 0.5f};
    layout.skip = Box(skipCenter, skipSize);
    return layout;
}

LocalAdsService* AdsPanel::Showing() {
    // Without making a service: drawing must not start one.
    auto* local = dynamic_cast<LocalAdsService*>(Services::AdsInUse());
    // The cast gives null both when there is no service and when another kind is in use.
    return local && local->IsShowing() ? local : nullptr;
}

AdsPanel::AdsPanel(SDL_Renderer* renderer, TextureCache& textures, TextRenderer& text, RectFiller& fill)
    : _renderer(renderer), _textures(textures), _text(text), _fill(fill) {}

void AdsPanel::DrawPanel(const SDL_Rect& panel, float unit) {
    if (const TextureCache::Texture frame = _textures.GetByName(kFrameSprite, 0.0)) {
        const SDL_Rect source{frame.source.x, frame.source.y, frame.source.w, frame.source.h};
        draw::Tint(frame.texture, kText, frame.opaque);
        SDL_RenderCopy(_renderer, frame.texture, &source, &panel);
        return;
    }
    _fill.Fill(&panel, kPanel);
    draw::SetDrawColor(_renderer, kPanelEdge);
    // Each outline lies one pixel inside the last, so the border grows inwards: at i = 2 it is 4
    // pixels less wide and high than the panel.
    for (int i = 0; i < Pixels(4.0f * unit); ++i) {
        const SDL_Rect edge{panel.x + i, panel.y + i, panel.w - 2 * i, panel.h - 2 * i};
        SDL_RenderDrawRect(_renderer, &edge);
    }
}

bool AdsPanel::Draw(glm::ivec2 screenSize) {
    const LocalAdsService* ads = Showing();
    if (!ads) return false;
    const AdsPanelLayout layout = Layout(screenSize);
    const float height = static_cast<float>(screenSize.y);
    // Layout's unit worked back from the panel, which is 900 units wide.
    const float unit = (layout.panel.max.x - layout.panel.min.x) / 900.0f;

    _fill.Fill(nullptr, kDim);
    DrawPanel(ToSdl(layout.panel, height), unit);

    _text.Draw("Advertisement", Pixels(80.0f * unit), ToSdl(layout.title, height), TextAlignment::Center, kText);
    char seconds[16];
    // Rounded up, so 4.2 seconds show as 5 and 0 appears only once no time is left.
    const int left = static_cast<int>(std::ceil(ads->SecondsLeft()));
    std::snprintf(seconds, sizeof seconds, "%d", left);
    _text.Draw(seconds, Pixels(256.0f * unit), ToSdl(layout.countdown, height), TextAlignment::Center, kText);
    _text.Draw(left == 1 ? std::string_view("second left") : std::string_view("seconds left"), Pixels(56.0f * unit),
               ToSdl(layout.caption, height), TextAlignment::Center, kCaption);
    if (ads->CanSkip()) {
        const SDL_Rect skip = ToSdl(layout.skip, height);
        _fill.Fill(&skip, kSkip);
        _text.Draw("Skip", Pixels(64.0f * unit), skip, TextAlignment::Center, kSkipText);
    }
    return true;
}

} // namespace eng
