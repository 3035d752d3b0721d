#include "engine/platform/sdl/UiPass.h"

#include <algorithm>
#include <cmath>

#include <SDL.h>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/data/Sprite.h"
#include "engine/platform/sdl/DrawColor.h"
#include "engine/platform/sdl/RectFiller.h"
#include "engine/platform/sdl/TextRenderer.h"
#include "engine/platform/sdl/TextureCache.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Navigation.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace eng {

namespace {

// Screen pixels (y up) to SDL's rows (y down).
SDL_Rect ToSdl(const Rect& rect, float screenHeight) {
    // Flipping y swaps the ends: on a 720-row screen a rect from y 100 to 150 covers rows 570 to
    // 620.
    return draw::SnapRect(rect.min.x, screenHeight - rect.max.y, rect.max.x, screenHeight - rect.min.y);
}

// The focus frame: bright, so it shows on every placeholder colour.
constexpr Color kFocusColor{1.0f, 0.85f, 0.2f, 1.0f};

} // namespace

UiPass::UiPass(SDL_Renderer* renderer, TextureCache& textures, TextRenderer& text, RectFiller& fill)
    : _renderer(renderer), _textures(textures), _text(text), _fill(fill) {}

// Depth-first walk: layer is the index of the nearest canvas above, or -1 outside of one, and root
// is the outermost canvas. Both are passed by value, so siblings after a nested canvas go back to
// their parent's layer.
void UiPass::Collect(const GameObject& object, int layer, const Canvas* root) {
    if (!object.activeInHierarchy()) return;
    if (const Canvas* canvas = object.GetComponent<Canvas>()) {
        // A hidden canvas hides everything below it, nested canvases included.
        if (!canvas->isActiveAndEnabled()) return;
        if (!root) root = canvas;
        layer = static_cast<int>(_layers.size());
        _layers.push_back({canvas->sortingOrder, root});
    }
    if (layer >= 0)
        for (auto& c : object.components())
            if (auto* graphic = dynamic_cast<const Graphic*>(c.get());
                graphic && graphic->IsAlive() && graphic->isActiveAndEnabled() && graphic->color.a > 0.0f)
                _items.push_back({_layers[layer].sortingOrder, layer, static_cast<int>(_items.size()), graphic});
    const Transform* t = object.transform();
    for (int i = 0; i < t->childCount(); ++i) Collect(*t->GetChild(i)->gameObject(), layer, root);
}

void UiPass::Prepare(Engine& engine, glm::ivec2 screenSize) {
    _layers.clear();
    _items.clear();
    _screenSize = screenSize;
    for (Scene* scene : {&engine.activeScene(), &engine.persistentScene()})
        for (auto& root : scene->roots()) Collect(*root, -1, nullptr);
    // seq makes the order total, which matters because std::sort is not stable. A nested canvas
    // with its parent's sortingOrder has a higher layer, so it draws after all of the parent's own
    // graphics, later siblings included.
    std::sort(_items.begin(), _items.end(), [](const Item& a, const Item& b) {
        if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
        if (a.layer != b.layer) return a.layer < b.layer;
        return a.seq < b.seq;
    });
    FindCoveredRows();
    _pictures.clear();
    for (const Item& item : _items)
        if (auto* image = dynamic_cast<const Image*>(item.graphic)) _pictures.push_back(image->sprite.Get());
    _textures.Prefetch(_pictures);
}

void UiPass::FindCoveredRows() {
    _covered.clear();
    const float height = static_cast<float>(_screenSize.y);
    for (const Item& item : _items) {
        // Only a plain opaque fill is sure to replace every pixel under it.
        auto* image = dynamic_cast<const Image*>(item.graphic);
        if (!image || image->sprite.Get() || draw::Channel(image->color.a) != 255 || !image->rectTransform()) continue;
        const SDL_Rect rect = ToSdl(image->rectTransform()->ScreenRect(), height);
        // A fill that leaves even one column free hides no whole row.
        if (rect.x > 0 || rect.x + rect.w < _screenSize.x) continue;
        // Rows are clipped to the screen: y -10 with height 50 gives the band [0, 40).
        const int top = std::max(rect.y, 0);
        const int bottom = std::min(rect.y + rect.h, _screenSize.y);
        if (top < bottom) _covered.push_back({top, bottom});
    }
    std::sort(_covered.begin(), _covered.end(), [](const Band& a, const Band& b) { return a.top < b.top; });
}

void UiPass::Draw() {
    const float height = static_cast<float>(_screenSize.y);
    for (const Item& item : _items) {
        if (auto* image = dynamic_cast<const Image*>(item.graphic))
            DrawImage(*image, height);
        else if (auto* text = dynamic_cast<const Text*>(item.graphic))
            DrawText(*text, _layers[item.layer].root, height);
    }
    _starts.swap(_startsNext);
    _startsNext.clear();
    DrawFocus(height);
}

void UiPass::DrawFocus(float screenHeight) {
    // Keyboard and gamepad players must see where Enter will press.
    const GameObject* focused = Navigation::Focused();
    const RectTransform* rectTransform = focused ? focused->GetComponent<RectTransform>() : nullptr;
    if (!rectTransform) return;
    const SDL_Rect rect = ToSdl(rectTransform->ScreenRect(), screenHeight);
    // A 96-pixel control gets a frame 4 wide, a 40-pixel one the minimum of 2. The frame lies
    // outside the control, and the top and bottom bars take the corners.
    const int width = std::max(2, rect.h / 24);
    const SDL_Rect sides[] = {{rect.x - width, rect.y - width, rect.w + 2 * width, width},
                              {rect.x - width, rect.y + rect.h, rect.w + 2 * width, width},
                              {rect.x - width, rect.y, width, rect.h},
                              {rect.x + rect.w, rect.y, width, rect.h}};
    for (const SDL_Rect& side : sides) _fill.Fill(&side, kFocusColor);
}

void UiPass::DrawImage(const Image& image, float screenHeight) {
    const RectTransform* rectTransform = image.rectTransform();
    if (!rectTransform) return;
    const SDL_Rect rect = ToSdl(rectTransform->ScreenRect(), screenHeight);
    if (rect.w <= 0 || rect.h <= 0) return;
    const Sprite* sprite = image.sprite.Get();
    // A missing sprite and a picture that does not load both give a null texture, and the rect is
    // filled with the image's colour instead.
    if (const TextureCache::Texture picture = sprite ? _textures.Get(*sprite, FrameOf(image, *sprite))
                                                     : TextureCache::Texture{}) {
        const SDL_Rect source{picture.source.x, picture.source.y, picture.source.w, picture.source.h};
        draw::Tint(picture.texture, image.color, picture.opaque);
        SDL_RenderCopy(_renderer, picture.texture, &source, &rect);
        return;
    }
    _fill.Fill(&rect, image.color);
}

int UiPass::FrameOf(const Image& image, const Sprite& sprite) {
    if (!sprite.animated()) return 0;
    const double now = Time::unscaledTimeAsDouble();
    if (sprite.loop()) return sprite.FrameAt(now);
    auto it = _starts.find(&image);
    // A new image or a changed sprite starts at now. First drawn at 12.0 s and seen again at 12.5
    // s, an image shows FrameAt(0.5).
    Start start = it != _starts.end() && it->second.sprite.Get() == &sprite ? it->second : Start{image.sprite, now};
    const int frame = sprite.FrameAt(now - start.time);
    _startsNext.insert_or_assign(&image, std::move(start));
    return frame;
}

void UiPass::DrawText(const Text& text, const Canvas* root, float screenHeight) {
    const RectTransform* rectTransform = text.rectTransform();
    if (!rectTransform || text.text.empty()) return;
    const SDL_Rect rect = ToSdl(rectTransform->ScreenRect(), screenHeight);
    const float scale = root ? root->ScaleFactor() : 1.0f;
    // Font size 14 at scale 1.5 gives 21 pixels; the floor of 1 keeps a tiny canvas from asking
    // for size zero.
    const int pixelSize = std::max(1, draw::Snap(static_cast<float>(text.fontSize) * scale));
    _text.Draw(text.text, pixelSize, rect, text.alignment, text.color);
}

} // namespace eng
