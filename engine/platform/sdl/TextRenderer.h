#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/data/Color.h"
#include "engine/ui/Text.h"

struct SDL_Rect;
struct SDL_Renderer;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font; // NOLINT(bugprone-reserved-identifier): SDL_ttf's own name for it

namespace eng {

// Text drawn with the font shipped in assets/fonts, as white textures a draw tints with its
// colour. A text is rendered once and its texture kept while it is drawn; one not drawn for a
// while is let go, so an idle frame renders nothing and allocates nothing.
class TextRenderer {
public:
    struct Texture {
        SDL_Texture* texture = nullptr;
        // The same glyphs black at kShadowAlpha: a tint of its own, so neither texture switches
        // between tinted and plain from draw to draw (the software renderer re-plans a blit then).
        SDL_Texture* shadow = nullptr;
        int width = 0;
        int height = 0;
        // The part of the picture with any ink in it: copying the transparent rest blends
        // pixels for nothing.
        int inkX = 0;
        int inkY = 0;
        int inkWidth = 0;
        int inkHeight = 0;
    };
    static constexpr float kShadowAlpha = 0.6f;

    // A pixel font drawn from its outlines: the small cut below kLargeFrom pixels, where its
    // strokes land on whole pixels, the large one from there on.
    static constexpr const char* kSmallFontFile = "fonts/spleen-8x16.otf";
    static constexpr const char* kLargeFontFile = "fonts/spleen-16x32.otf";
    static constexpr int kLargeFrom = 32;
    // Frames a text may go undrawn before its texture is let go.
    static constexpr int kKeepFrames = 120;

    explicit TextRenderer(SDL_Renderer* renderer);
    ~TextRenderer();
    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;

    // Opens the font again when the asset root has changed.
    void BeginFrame();
    // Lets go of the textures not drawn for kKeepFrames frames.
    void EndFrame();

    // The text `pixelSize` pixels high; lines wider than `wrapWidth` (when positive) wrap at
    // words, aligned as asked. Null texture for empty text or without a font.
    Texture Get(std::string_view text, int pixelSize, int wrapWidth = 0,
                TextAlignment alignment = TextAlignment::Center);

    // Draws the text inside `rect` (SDL pixels), aligned as asked and centred vertically, wrapping
    // at the rect's width, over a soft shadow that keeps light text readable on light fills.
    void Draw(std::string_view text, int pixelSize, const SDL_Rect& rect, TextAlignment alignment, const Color& color);

    bool hasFont() const { return _small && _large; }
    int cachedCount() const { return static_cast<int>(_entries.size()); }

private:
    struct Entry {
        std::string text;
        size_t hash = 0;
        int pixelSize = 0;
        int wrapWidth = 0;
        TextAlignment alignment = TextAlignment::Center;
        Texture texture;
        uint64_t lastUsed = 0;
    };

    void OpenFonts();
    void CloseFonts();
    bool Render(Entry& entry);
    static void Release(Entry& entry);

    SDL_Renderer* _renderer;
    TTF_Font* _small = nullptr;
    TTF_Font* _large = nullptr;
    // The font files, read whole: FreeType reads glyphs from them as they are first drawn, and
    // from a file every glyph cost a seek and a read.
    std::string _smallBytes;
    std::string _largeBytes;
    std::string _root;
    bool _ttfReady = false;
    uint64_t _frame = 0;
    std::vector<Entry> _entries;
};

} // namespace eng
