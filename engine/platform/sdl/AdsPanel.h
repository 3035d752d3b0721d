#pragma once

#include <glm/glm.hpp>

#include "engine/ui/Rect.h"

struct SDL_Renderer;
struct SDL_Rect;

namespace eng {

class LocalAdsService;
class RectFiller;
class TextRenderer;
class TextureCache;

// Where the local ads panel's parts are, in screen pixels with y up from the bottom-left (the
// pointer's convention), so input can be matched against what is drawn.
struct AdsPanelLayout {
    Rect panel;
    Rect title;     // "Advertisement"
    Rect countdown; // the whole seconds left
    Rect caption;   // "seconds left"
    Rect skip;      // the "Skip" button, drawn only while the advertisement may be skipped
};

// The local ads service's full-screen advertisement: the screen dimmed, the framed panel
// ("sprite:ui/ad_frame", stretched over the panel) with a countdown and, once allowed, a skip
// button. It only draws; the platform routes a press on `skip` to
// LocalAdsService::Skip and keeps every press away from the game while one shows.
class AdsPanel {
public:
    static AdsPanelLayout Layout(glm::ivec2 screenSize);
    // The local ads service while it shows an advertisement; null otherwise.
    static LocalAdsService* Showing();

    // The sprite the panel is drawn with; without it the panel is filled plainly.
    static constexpr const char* kFrameSprite = "sprite:ui/ad_frame";

    AdsPanel(SDL_Renderer* renderer, TextureCache& textures, TextRenderer& text, RectFiller& fill);
    // False when no advertisement shows.
    bool Draw(glm::ivec2 screenSize);

private:
    void DrawPanel(const SDL_Rect& panel, float unit);

    SDL_Renderer* _renderer;
    TextureCache& _textures;
    TextRenderer& _text;
    RectFiller& _fill;
};

} // namespace eng
