#pragma once

#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Ref.h"
#include "engine/data/Sprite.h"

struct SDL_Renderer;

namespace eng {

class Canvas;
class Engine;
class GameObject;
class Graphic;
class Image;
class RectFiller;
class Text;
class TextRenderer;
class TextureCache;

// Every shown canvas at screen resolution, in the order the event system hit-tests them
// (reversed): canvases by sortingOrder, equal ones in scene order, and inside a canvas its
// graphics depth-first, so children cover their parent. The control with the keyboard focus
// gets a frame on top.
class UiPass {
public:
    // Screen rows [top, bottom) hidden behind opaque fills that span the whole width.
    struct Band {
        int top;
        int bottom;
    };

    UiPass(SDL_Renderer* renderer, TextureCache& textures, TextRenderer& text, RectFiller& fill);

    // Gathers what Draw draws, so what it will cover is known before the world is drawn.
    void Prepare(Engine& engine, glm::ivec2 screenSize);
    // The rows the prepared canvases cover, top down; bands may overlap.
    const std::vector<Band>& coveredRows() const { return _covered; }
    void Draw();
    // Graphics drawn by the last Draw.
    int drawnCount() const { return static_cast<int>(_items.size()); }

private:
    struct Layer {
        int sortingOrder;
        const Canvas* root; // the root-most canvas: its scale sizes text
    };
    struct Item {
        int sortingOrder;
        int layer;
        int seq;
        const Graphic* graphic;
    };

    void Collect(const GameObject& object, int layer, const Canvas* root);
    void FindCoveredRows();
    void DrawImage(const Image& image, float screenHeight);
    // The frame of an image's sprite: looping ones on the unscaled clock (menus run while the
    // game is paused), the others from when the image was first drawn with that sprite.
    int FrameOf(const Image& image, const Sprite& sprite);
    void DrawText(const Text& text, const Canvas* root, float screenHeight);
    void DrawFocus(float screenHeight);

    SDL_Renderer* _renderer;
    TextureCache& _textures;
    TextRenderer& _text;
    RectFiller& _fill;
    std::vector<Layer> _layers;
    std::vector<Item> _items;
    std::vector<const Sprite*> _pictures;
    glm::ivec2 _screenSize{0};
    std::vector<Band> _covered;
    struct Start {
        Ref<Sprite> sprite;
        double time;
    };
    // Of the images drawn last frame with a sprite that plays once; the others are dropped.
    std::unordered_map<const Image*, Start> _starts, _startsNext;
};

} // namespace eng
