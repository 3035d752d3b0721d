#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/data/Color.h"
#include "engine/render/SortingLayers.h"

struct SDL_Renderer;
struct SDL_Rect;

namespace eng {

class Camera;
class Component;
class Engine;
class GameObject;
class Light2D;
class ParticleSystem;
class SpriteRenderer;
class Tilemap;
class TextRenderer;
class TextureCache;
class TrailRenderer;

// What a camera sees of the loaded scenes, drawn into the renderer's current target: tile
// layers, sprites, particles and trails, back to front by sorting layer (assets/project.json),
// then order, then place in the hierarchy; a SortingGroup sorts its subtree as one unit. The
// global Light2D tints the result.
class WorldPass {
public:
    // Sprite pictures are drawn this many of their pixels to a world unit.
    static constexpr float kSpritePixelsPerUnit = 32.0f;

    WorldPass(SDL_Renderer* renderer, TextureCache& textures, TextRenderer& text);

    void Draw(Engine& engine, const Camera& camera, glm::ivec2 targetSize);

    // Of the last Draw: how many renderers were drawn, and the light that tinted them.
    int drawnCount() const { return static_cast<int>(_items.size()); }
    const Light2D* light() const { return _light; }
    const SortingLayers& layers() const { return _layers; }

    // The flat colours a tile layer's family draws with when its tiles have no picture.
    static Color PlaceholderColor(std::string_view layerName, glm::ivec3 cell);
    // The colour a renderer's missing picture draws with: its own, or when that is plain white a
    // colour of its own for each kind of object, so that things tell apart before there is art.
    static Color PlaceholderColor(const SpriteRenderer& renderer);
    // The object a renderer stands for (the first one up from it with behaviour of its own),
    // whose name labels and colours the placeholder.
    static std::string_view PlaceholderLabel(const SpriteRenderer& renderer);

private:
    enum class Kind : uint8_t { Sprite, Tiles, Particles, Trail };
    struct Item {
        int layer;
        int order;
        int seq;   // hierarchy order
        int intra; // place inside the SortingGroup the item was sorted in
        Kind kind;
        const Component* component;
    };

    void LoadLayers();
    int LayerIndex(std::string_view name) const;
    void Collect(const GameObject& object);
    void DrawSprite(const SpriteRenderer& renderer);
    void DrawTiles(const Tilemap& tiles);
    void DrawParticles(const ParticleSystem& particles);
    void DrawTrail(const TrailRenderer& trail);
    void DrawPlaceholder(const SDL_Rect& rect, const Color& fill, std::string_view label);
    void ApplyLight();
    glm::vec2 ToPixels(const glm::vec3& world) const;
    bool Visible(const SDL_Rect& rect) const;

    SDL_Renderer* _renderer;
    TextureCache& _textures;
    TextRenderer& _text;
    SortingLayers _layers;
    std::string _layersRoot;
    bool _layersLoaded = false;
    std::vector<Item> _items;
    int _seq = 0;
    const Light2D* _light = nullptr;

    glm::vec2 _center{0.0f};
    glm::vec2 _halfSize{0.0f};
    glm::ivec2 _size{0};
    float _pixelsPerUnit = 1.0f;
};

} // namespace eng
