#include "engine/platform/sdl/TextRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <functional>
#include <utility>

#include <SDL.h>
#include <SDL_ttf.h>

#include "engine/core/Log.h"
#include "engine/data/JsonUtil.h"
#include "engine/data/Resources.h"
#include "engine/platform/sdl/DrawColor.h"

namespace eng {

namespace {

// Opened once at this size; TTF_SetFontSize sets each text's own.
constexpr int kOpenSize = 32;
// Far more than a font for a game's menus needs.
constexpr size_t kMaxFontBytes = 32u << 20;

// Center, like any value outside the enum, falls through to the last return.
int WrappedAlign(TextAlignment alignment) {
    switch (alignment) {
    case TextAlignment::Left: return TTF_WRAPPED_ALIGN_LEFT;
    case TextAlignment::Right: return TTF_WRAPPED_ALIGN_RIGHT;
    case TextAlignment::Center: break;
    }
    return TTF_WRAPPED_ALIGN_CENTER;
}

} // namespace

TextRenderer::TextRenderer(SDL_Renderer* renderer) : _renderer(renderer) {
    // Remembered so that the destructor calls TTF_Quit only to match a successful start.
    _ttfReady = TTF_Init() == 0;
    if (!_ttfReady) ENG_LOG_ERROR("SDL_ttf does not start, so no text is drawn: {}", TTF_GetError());
    OpenFonts();
}

TextRenderer::~TextRenderer() {
    // Fonts have to be closed while SDL_ttf is still running.
    CloseFonts();
    if (_ttfReady) TTF_Quit();
}

void TextRenderer::OpenFonts() {
    _root = Resources::Root().string();
    if (!_ttfReady) return;
    struct Face {
        TTF_Font** font;
        std::string* bytes;
        const char* name;
    };
    for (const Face& face :
         {Face{&_small, &_smallBytes, kSmallFontFile}, Face{&_large, &_largeBytes, kLargeFontFile}}) {
        const std::string file = (Resources::Root() / face.name).string();
        std::string error;
        if (ReadRegularFile(file, kMaxFontBytes, *face.bytes, error, file) != FileReadResult::Ok) {
            ENG_LOG_ERROR("cannot open the font {}, so no text is drawn", error);
            continue;
        }
        *face.font =
            TTF_OpenFontRW(SDL_RWFromConstMem(face.bytes->data(), static_cast<int>(face.bytes->size())), 1, kOpenSize);
        if (!*face.font) ENG_LOG_ERROR("{}: cannot open the font, so no text is drawn: {}", file, TTF_GetError());
    }
    if (!hasFont()) CloseFonts();
}

// The order matters: an open font still points into its bytes, so they are cleared last. Cached
// texts go too, as they were drawn with the old fonts.
void TextRenderer::CloseFonts() {
    for (Entry& entry : _entries) Release(entry);
    _entries.clear();
    for (TTF_Font** font : {&_small, &_large}) {
        if (*font) TTF_CloseFont(*font);
        *font = nullptr;
    }
    _smallBytes.clear();
    _largeBytes.clear();
}

void TextRenderer::Release(Entry& entry) {
    if (entry.texture.texture) SDL_DestroyTexture(entry.texture.texture);
    if (entry.texture.shadow) SDL_DestroyTexture(entry.texture.shadow);
    entry.texture = {};
}

void TextRenderer::BeginFrame() {
    ++_frame;
    if (Resources::Root().native() == _root) return;
    CloseFonts();
    OpenFonts();
}

void TextRenderer::EndFrame() {
    for (size_t i = 0; i < _entries.size();) {
        // A text last used in frame 10 is kept through frame 130 and released at the end of frame
        // 131.
        if (_frame - _entries[i].lastUsed <= kKeepFrames) {
            ++i;
            continue;
        }
        Release(_entries[i]);
        // The last entry fills the gap, and `i` stays put so that this entry is examined as well.
        // The order of entries carries no meaning.
        if (i + 1 != _entries.size()) _entries[i] = std::move(_entries.back());
        _entries.pop_back();
    }
}

// Size, wrap width and alignment are part of the key because they change the picture; colour is
// not, since it is applied as a tint. A negative wrap width counts as 0, no wrapping.
TextRenderer::Texture TextRenderer::Get(std::string_view text, int pixelSize, int wrapWidth, TextAlignment alignment) {
    if (!hasFont() || text.empty() || pixelSize <= 0) return {};
    wrapWidth = std::max(wrapWidth, 0);
    const size_t hash = std::hash<std::string_view>{}(text);
    // Comparing the hash first leaves the full string comparison for likely matches.
    for (Entry& entry : _entries)
        if (entry.hash == hash && entry.pixelSize == pixelSize && entry.wrapWidth == wrapWidth &&
            entry.alignment == alignment && entry.text == text) {
            entry.lastUsed = _frame;
            return entry.texture;
        }
    Entry entry{std::string(text), hash, pixelSize, wrapWidth, alignment, {}, _frame};
    // A text that cannot be drawn is remembered too, so it is not tried again every frame.
    Render(entry);
    _entries.push_back(std::move(entry));
    return _entries.back().texture;
}

void TextRenderer::Draw(std::string_view text, int pixelSize, const SDL_Rect& rect, TextAlignment alignment,
                        const Color& color) {
    const Texture glyphs = Get(text, pixelSize, rect.w, alignment);
    if (!glyphs.texture) return;
    // A picture wider than the rect gets a negative margin here and sticks out evenly on both
    // sides.
    int x = rect.x + (rect.w - glyphs.width) / 2;
    if (alignment == TextAlignment::Left) x = rect.x;
    if (alignment == TextAlignment::Right) x = rect.x + rect.w - glyphs.width;
    const SDL_Rect ink{glyphs.inkX, glyphs.inkY, glyphs.inkWidth, glyphs.inkHeight};
    // A text of spaces alone has a picture but no ink.
    if (ink.w <= 0 || ink.h <= 0) return;
    // Centring uses the full picture height, not the ink's, so words with and without descenders
    // keep one baseline. In a rect at y 50 and 40 high, a picture 32 high with ink from row 6 is
    // drawn at 50 + 4 + 6 = 60.
    const SDL_Rect at{x + ink.x, rect.y + (rect.h - glyphs.height) / 2 + ink.y, ink.w, ink.h};
    // One pixel up to size 31, two from 32 on.
    const int offset = std::max(1, pixelSize / 16);
    const SDL_Rect shadow{at.x + offset, at.y + offset, at.w, at.h};
    // The shadow goes first so the glyphs cover it. It takes only the alpha of the text's colour.
    draw::Tint(glyphs.shadow, Color(1.0f, 1.0f, 1.0f, color.a));
    SDL_RenderCopy(_renderer, glyphs.shadow, &ink, &shadow);
    draw::Tint(glyphs.texture, color);
    SDL_RenderCopy(_renderer, glyphs.texture, &ink, &at);
}

bool TextRenderer::Render(Entry& entry) {
    TTF_Font* font = entry.pixelSize < kLargeFrom ? _small : _large;
    if (TTF_SetFontSize(font, entry.pixelSize) != 0) return false;
    const SDL_Color white{255, 255, 255, 255};
    int lineWidth = 0;
    const bool oneLine = entry.text.find('\n') == std::string::npos &&
                         (entry.wrapWidth == 0 || (TTF_SizeUTF8(font, entry.text.c_str(), &lineWidth, nullptr) == 0 &&
                                                   lineWidth <= entry.wrapWidth));
    SDL_Surface* surface = nullptr;
    if (oneLine) {
        surface = TTF_RenderUTF8_Blended(font, entry.text.c_str(), white);
    } else {
        TTF_SetFontWrappedAlign(font, WrappedAlign(entry.alignment));
        surface = TTF_RenderUTF8_Blended_Wrapped(font, entry.text.c_str(), white, static_cast<Uint32>(entry.wrapWidth));
    }
    if (!surface) {
        ENG_LOG_ERROR("cannot draw the text '{}': {}", entry.text, TTF_GetError());
        return false;
    }
    SDL_Texture* texture = SDL_CreateTextureFromSurface(_renderer, surface);
    SDL_Texture* shadow = nullptr;
    int left = surface->w, top = surface->h, right = 0, bottom = 0;
    if (texture && SDL_LockSurface(surface) == 0) {
        // Blended text comes as 32-bit ARGB: keep the coverage, darken the colour.
        for (int y = 0; y < surface->h; ++y) {
            auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) +
                                                  static_cast<std::ptrdiff_t>(y) * surface->pitch);
            for (int x = 0; x < surface->w; ++x) {
                const Uint32 coverage = row[x] >> 24;
                if (coverage != 0) {
                    left = std::min(left, x);
                    right = std::max(right, x + 1);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y + 1);
                }
                row[x] = static_cast<Uint32>(std::lround(static_cast<float>(coverage) * kShadowAlpha)) << 24;
            }
        }
        SDL_UnlockSurface(surface);
        shadow = SDL_CreateTextureFromSurface(_renderer, surface);
    }
    if (texture && shadow) {
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureBlendMode(shadow, SDL_BLENDMODE_BLEND);
        entry.texture = {texture, shadow, surface->w, surface->h};
        if (left < right) {
            entry.texture.inkX = left;
            entry.texture.inkY = top;
            entry.texture.inkWidth = right - left;
            entry.texture.inkHeight = bottom - top;
        }
    } else {
        if (texture) SDL_DestroyTexture(texture);
        if (shadow) SDL_DestroyTexture(shadow);
        texture = nullptr;
    }
    SDL_FreeSurface(surface);
    return texture != nullptr;
}

} // namespace eng
