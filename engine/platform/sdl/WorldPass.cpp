#include "engine/platform/sdl/WorldPass.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <functional>

#include <SDL.h>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/data/Resources.h"
#include "engine/data/Sprite.h"
#include "engine/platform/sdl/DrawColor.h"
#include "engine/platform/sdl/TextRenderer.h"
#include "engine/platform/sdl/TextureCache.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/Light2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SortingGroup.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "engine/tilemap/Grid.h"
#include "engine/tilemap/Tilemap.h"

namespace eng {

namespace {

// Outside a group seq is unique and settles ties; members of a group share one seq and are told
// apart by intra. Without a total order, std::sort could place equal items differently from frame
// to frame.
bool Less(const auto& a, const auto& b) {
    if (a.layer != b.layer) return a.layer < b.layer;
    if (a.order != b.order) return a.order < b.order;
    if (a.seq != b.seq) return a.seq < b.seq;
    return a.intra < b.intra;
}

// "Wall0Rim" → ("Wall", "0").
void SplitLayerName(std::string_view name, std::string_view& family, std::string_view& number) {
    // With "Wall0Rim", letters stops at 4 and digits at 5; the rest of the name is ignored. A name
    // without digits after its letters gives an empty number. Both results are views into name and
    // must not outlive its text.
    size_t letters = 0;
    while (letters < name.size() && std::isalpha(static_cast<unsigned char>(name[letters]))) ++letters;
    size_t digits = letters;
    while (digits < name.size() && std::isdigit(static_cast<unsigned char>(name[digits]))) ++digits;
    family = name.substr(0, letters);
    number = name.substr(letters, digits - letters);
}

// The parts an object is drawn with, as opposed to what it is.
bool IsDrawingPart(const Component& c) {
    return dynamic_cast<const SpriteRenderer*>(&c) || dynamic_cast<const SortingGroup*>(&c) ||
           dynamic_cast<const Animator*>(&c) || dynamic_cast<const ParticleSystem*>(&c) ||
           dynamic_cast<const TrailRenderer*>(&c);
}

Color FromHsv(float hue, float saturation, float value) {
    const float c = value * saturation;
    const float h = std::fmod(hue, 360.0f) / 60.0f;
    const float x = c * (1.0f - std::fabs(std::fmod(h, 2.0f) - 1.0f));
    glm::vec3 rgb{0.0f};
    if (h < 1)
        rgb = {c, x, 0};
    else if (h < 2)
        rgb = {x, c, 0};
    else if (h < 3)
        rgb = {0, c, x};
    else if (h < 4)
        rgb = {0, x, c};
    else if (h < 5)
        rgb = {x, 0, c};
    else
        rgb = {c, 0, x};
    const float m = value - c;
    return {rgb.x + m, rgb.y + m, rgb.z + m, 1.0f};
}

// Tiled's flips: the diagonal one first, then horizontal, then vertical. A transposition is a
// vertical flip then a quarter turn clockwise, and a flip after the turn is the other flip before it.
void TileFlips(const Tile& tile, bool mirrorX, bool mirrorY, bool& flipX, bool& flipY, double& angle) {
    flipX = tile.flipX != mirrorX;
    flipY = tile.flipY != mirrorY;
    angle = 0.0;
    if (!tile.flipDiagonal) return;
    angle = 90.0;
    const bool sourceX = tile.flipY != mirrorY;
    // The transposition brings its own vertical flip, so the test here is inverted. A tile with
    // only the diagonal flag gets flipY and 90 degrees; with flipX as well the two vertical flips
    // cancel and a plain clockwise turn is left.
    const bool sourceY = tile.flipX == mirrorX;
    flipX = sourceX;
    flipY = sourceY;
}

} // namespace

WorldPass::WorldPass(SDL_Renderer* renderer, TextureCache& textures, TextRenderer& text)
    : _renderer(renderer), _textures(textures), _text(text) {}

void WorldPass::LoadLayers() {
    const std::string& root = Resources::Root().native();
    // Settings are read once per asset root; a change to project.json under the same root is not
    // picked up.
    if (_layersLoaded && root == _layersRoot) return;
    _layersRoot = root;
    _layersLoaded = true;
    _layers = SortingLayers();
    // An asset folder without project settings simply has the one layer.
    const std::filesystem::path project = Resources::Root() / "project.json";
    std::error_code ec;
    if (std::filesystem::exists(project, ec)) _layers.LoadFromFile(project);
}

int WorldPass::LayerIndex(std::string_view name) const {
    const int index = _layers.IndexOf(name);
    if (index >= 0) return index;
    // A tile layer ("Wall0", "Lava1", "Wall0Rim") lies on its floor's layer.
    std::string_view family, number;
    SplitLayerName(name, family, number);
    // Reached only when no layer has exactly this name: "Wall0Rim" gives the number "0" and so
    // looks for "Floor0". The whole remainder must match, so "Floor10" does not answer for "1".
    if (!number.empty()) {
        constexpr std::string_view kFloor = "Floor";
        const std::vector<std::string>& names = _layers.names();
        for (size_t i = 0; i < names.size(); ++i) {
            const std::string_view candidate = names[i];
            if (candidate.size() == kFloor.size() + number.size() && candidate.starts_with(kFloor) &&
                candidate.substr(kFloor.size()) == number)
                return static_cast<int>(i);
        }
    }
    // Neither a layer of its own nor a floor: the default layer, or index 0 when there is no
    // default.
    return std::max(_layers.IndexOf(SortingLayers::kDefault), 0);
}

// Appends the object's items, then its children's, so seq follows the tree: at equal layer and
// order a child draws over its parent.
void WorldPass::Collect(const GameObject& object) {
    if (!object.activeInHierarchy()) return;
    const SortingGroup* group = nullptr;
    for (auto& c : object.components()) {
        if (!c->IsAlive() || !c->enabled()) continue;
        if (auto* g = dynamic_cast<const SortingGroup*>(c.get()); g && !group) group = g;
        // The first enabled light met wins, so one in the active scene goes before one in the
        // persistent scene.
        if (auto* l = dynamic_cast<const Light2D*>(c.get()); l && !_light) _light = l;
    }
    const size_t start = _items.size();
    // Taken before the children's numbers, so the group stands where its object does among its
    // equals.
    const int groupSeq = group ? _seq++ : 0;
    // Effects carry no sorting layer of their own: they draw above the world they fly over.
    const int effectLayer = _layers.count();
    for (auto& c : object.components()) {
        if (!c->IsAlive() || !c->enabled()) continue;
        if (auto* s = dynamic_cast<const SpriteRenderer*>(c.get())) {
            if (s->color.a > 0.0f)
                _items.push_back({LayerIndex(s->sortingLayerName), s->sortingOrder, _seq++, 0, Kind::Sprite, s});
        } else if (auto* t = dynamic_cast<const Tilemap*>(c.get())) {
            if (t->tileCount() > 0)
                _items.push_back({LayerIndex(t->sortingLayerName), t->sortingOrder, _seq++, 0, Kind::Tiles, t});
        } else if (auto* p = dynamic_cast<const ParticleSystem*>(c.get())) {
            if (p->particleCount() > 0) _items.push_back({effectLayer, 0, _seq++, 0, Kind::Particles, p});
        } else if (auto* r = dynamic_cast<const TrailRenderer*>(c.get())) {
            if (!r->points().empty()) _items.push_back({effectLayer, 0, _seq++, 0, Kind::Trail, r});
        }
    }
    const Transform* t = object.transform();
    for (int i = 0; i < t->childCount(); ++i) Collect(*t->GetChild(i)->gameObject());
    if (!group) return;
    // The subtree sorts among itself, then takes the group's one place among the rest.
    std::sort(_items.begin() + static_cast<std::ptrdiff_t>(start), _items.end(), Less<Item, Item>);
    const int layer = LayerIndex(group->sortingLayerName);
    // Nested groups were already flattened by the recursion: their members share a seq and stay
    // together here, then are renumbered by the outer group. Particles and trails directly in a
    // group sorted last in it, but now take the group's layer and no longer draw above the whole
    // world.
    for (size_t i = start; i < _items.size(); ++i) {
        Item& item = _items[i];
        item.layer = layer;
        item.order = group->sortingOrder;
        item.seq = groupSeq;
        item.intra = static_cast<int>(i - start);
    }
}

void WorldPass::Draw(Engine& engine, const Camera& camera, glm::ivec2 targetSize) {
    LoadLayers();
    _items.clear();
    _seq = 0;
    _light = nullptr;
    for (Scene* scene : {&engine.activeScene(), &engine.persistentScene()})
        for (auto& root : scene->roots()) Collect(*root);
    std::sort(_items.begin(), _items.end(), Less<Item, Item>);

    const glm::vec3 position = camera.transform()->position();
    _center = {position.x, position.y};
    _size = targetSize;
    _halfSize = glm::vec2(targetSize) * 0.5f;
    _pixelsPerUnit =
        camera.orthographicSize > 0.0f ? static_cast<float>(targetSize.y) / (2.0f * camera.orthographicSize) : 1.0f;

    draw::SetDrawColor(_renderer, Color(camera.backgroundColor.r, camera.backgroundColor.g, camera.backgroundColor.b));
    SDL_RenderClear(_renderer);
    for (const Item& item : _items) {
        switch (item.kind) {
        case Kind::Sprite: DrawSprite(*static_cast<const SpriteRenderer*>(item.component)); break;
        case Kind::Tiles: DrawTiles(*static_cast<const Tilemap*>(item.component)); break;
        case Kind::Particles: DrawParticles(*static_cast<const ParticleSystem*>(item.component)); break;
        case Kind::Trail: DrawTrail(*static_cast<const TrailRenderer*>(item.component)); break;
        }
    }
    ApplyLight();
}

glm::vec2 WorldPass::ToPixels(const glm::vec3& world) const {
    // With a 1280 by 720 target, 72 pixels per unit and the camera at the origin, world (1, 2)
    // lands on (712, 216).
    return {(world.x - _center.x) * _pixelsPerUnit + _halfSize.x, _halfSize.y - (world.y - _center.y) * _pixelsPerUnit};
}

bool WorldPass::Visible(const SDL_Rect& rect) const {
    return rect.w > 0 && rect.h > 0 && rect.x < _size.x && rect.y < _size.y && rect.x + rect.w > 0 &&
           rect.y + rect.h > 0;
}

// Climbs from the renderer's object to the first one holding something other than drawing parts,
// so a bare picture child is labelled as the thing it belongs to. With none up to the root, the
// renderer's own name serves.
std::string_view WorldPass::PlaceholderLabel(const SpriteRenderer& renderer) {
    for (const Transform* t = renderer.transform(); t; t = t->parent()) {
        const GameObject& object = *t->gameObject();
        for (auto& c : object.components())
            if (!IsDrawingPart(*c)) return object.Name();
    }
    return renderer.gameObject()->Name();
}

Color WorldPass::PlaceholderColor(const SpriteRenderer& renderer) {
    const Color& own = renderer.color;
    if (own.r < 1.0f || own.g < 1.0f || own.b < 1.0f) return own;
    // "Coin (2)" and "Coin" are the same kind of thing.
    std::string_view kind = PlaceholderLabel(renderer);
    size_t letters = 0;
    while (letters < kind.size() && std::isalpha(static_cast<unsigned char>(kind[letters]))) ++letters;
    kind = kind.substr(0, letters);
    // The same letters give the same hue throughout a run, but std::hash differs between standard
    // libraries, so the colours may too. Names that start with no letter share one hue.
    const size_t hash = std::hash<std::string_view>{}(kind);
    Color color = FromHsv(static_cast<float>(hash % 360), 0.45f, 0.92f);
    color.a = own.a;
    return color;
}

Color WorldPass::PlaceholderColor(std::string_view layerName, glm::ivec3 cell) {
    std::string_view family, number;
    // Only the first digit counts: "Wall2" is lifted by 1.36, "Floor12" by 1.18 like floor 1, and
    // a name without a number stays at 1.
    SplitLayerName(layerName, family, number);
    // Higher floors are lighter, so a room's levels read apart.
    const float lift = 1.0f + 0.18f * static_cast<float>(number.empty() ? 0 : number.front() - '0');
    if (family == "Floor") {
        // The lowest bit gives a checkerboard on both sides of zero, where % would return -1 for
        // odd negative sums.
        const bool odd = ((cell.x + cell.y) & 1) != 0;
        return draw::Scaled(odd ? Color(0.36f, 0.43f, 0.31f) : Color(0.40f, 0.48f, 0.35f), lift);
    }
    if (family == "Wall") return draw::Scaled(Color(0.33f, 0.30f, 0.40f), lift);
    if (family == "Lava") return Color(0.88f, 0.34f, 0.15f);
    return Color(0.5f, 0.5f, 0.5f);
}

void WorldPass::DrawPlaceholder(const SDL_Rect& rect, const Color& fill, std::string_view label) {
    draw::SetDrawColor(_renderer, fill);
    SDL_RenderFillRect(_renderer, &rect);
    const Color edge = draw::Scaled(fill, 0.55f);
    draw::SetDrawColor(_renderer, edge);
    SDL_RenderDrawRect(_renderer, &rect);
    if (label.empty() || !std::isalnum(static_cast<unsigned char>(label.front())) || rect.w < 12 || rect.h < 12) return;
    const char initial = static_cast<char>(std::toupper(static_cast<unsigned char>(label.front())));
    const TextRenderer::Texture letter = _text.Get(std::string_view(&initial, 1), std::min(rect.w, rect.h) / 2);
    if (!letter.texture || letter.inkWidth <= 0) return;
    draw::Tint(letter.texture, edge);
    const SDL_Rect ink{letter.inkX, letter.inkY, letter.inkWidth, letter.inkHeight};
    // The letter's full size is centred, then only its inked part is copied, at its own offset: a
    // box at x 100, 40 wide, with a letter 20 wide and inkX 3 puts the ink at 113.
    const SDL_Rect at{rect.x + (rect.w - letter.width) / 2 + ink.x, rect.y + (rect.h - letter.height) / 2 + ink.y,
                      ink.w, ink.h};
    SDL_RenderCopy(_renderer, letter.texture, &ink, &at);
}

void WorldPass::DrawSprite(const SpriteRenderer& renderer) {
    const Transform* t = renderer.transform();
    const glm::vec2 at = ToPixels(t->position());
    const glm::vec3 scale = t->lossyScale();
    const bool flipX = renderer.flipX != (scale.x < 0.0f);
    const bool flipY = renderer.flipY != (scale.y < 0.0f);
    const glm::vec3 axis = t->rotation() * glm::vec3(1.0f, 0.0f, 0.0f);
    const double angle = -glm::degrees(std::atan2(axis.y, axis.x));
    const bool turned = std::fabs(angle) > 0.01;

    const Sprite* sprite = renderer.sprite.Get();
    // Turned pictures are mirrored by the copy itself; straight ones use a mirrored texture.
    const TextureCache::Texture picture =
        sprite ? _textures.Get(*sprite, renderer.CurrentFrame(), flipX && !turned, flipY && !turned)
               : TextureCache::Texture{};
    SDL_Texture* texture = picture.texture;
    if (!texture) {
        const glm::vec2 half = glm::abs(glm::vec2(scale)) * _pixelsPerUnit * 0.5f;
        const SDL_Rect rect = draw::SnapRect(at.x - half.x, at.y - half.y, at.x + half.x, at.y + half.y);
        if (Visible(rect)) DrawPlaceholder(rect, PlaceholderColor(renderer), PlaceholderLabel(renderer));
        return;
    }
    // The pivot, in pixels from the frame's top left, sits on the object's position; a mirrored
    // sprite mirrors it too.
    const glm::vec2 frameSize(static_cast<float>(picture.source.w), static_cast<float>(picture.source.h));
    // A picture whose header could not be read has no size of its own to place a pivot in.
    const bool described = sprite->size() == glm::ivec2(picture.source.w, picture.source.h);
    glm::vec2 pivot = described ? sprite->pivot() : frameSize * 0.5f;
    if (flipX) pivot.x = frameSize.x - pivot.x;
    if (flipY) pivot.y = frameSize.y - pivot.y;
    const glm::vec2 perPixel = glm::abs(glm::vec2(scale)) * (_pixelsPerUnit / kSpritePixelsPerUnit);
    const glm::vec2 low = at - pivot * perPixel;
    const glm::vec2 high = at + (frameSize - pivot) * perPixel;
    const SDL_Rect rect = draw::SnapRect(low.x, low.y, high.x, high.y);
    if (!Visible(rect)) return;
    const SDL_Rect source{picture.source.x, picture.source.y, picture.source.w, picture.source.h};
    draw::Tint(texture, renderer.color, picture.opaque);
    if (!turned) {
        SDL_RenderCopy(_renderer, texture, &source, &rect);
        return;
    }
    const SDL_Point center{draw::Snap(at.x) - rect.x, draw::Snap(at.y) - rect.y};
    const int flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);
    SDL_RenderCopyEx(_renderer, texture, &source, &rect, angle, &center, static_cast<SDL_RendererFlip>(flip));
}

void WorldPass::DrawTiles(const Tilemap& tiles) {
    const Transform* t = tiles.transform();
    const Grid* grid = tiles.layoutGrid();
    const glm::vec3 cellSize = grid ? grid->cellSize : Grid::kDefaultCellSize;
    const std::string_view layerName = tiles.gameObject()->Name();
    const double clock = Time::timeAsDouble();
    const auto cellRect = [&](const glm::ivec3& cell, glm::vec2& a, glm::vec2& b) {
        const glm::vec3 low = glm::vec3(cell) * cellSize;
        const glm::vec3 high = (glm::vec3(cell) + glm::vec3(1.0f, 1.0f, 0.0f)) * cellSize;
        a = ToPixels(t->TransformPoint(low));
        b = ToPixels(t->TransformPoint(high));
        return draw::SnapRect(a.x, a.y, b.x, b.y);
    };
    tiles.ForEachTile([&](const glm::ivec3& cell, const Tile& tile) {
        glm::vec2 a, b;
        const SDL_Rect rect = cellRect(cell, a, b);
        if (!Visible(rect)) return;
        bool flipX = false, flipY = false;
        double angle = 0.0;
        // A mirrored room mirrors its tiles; y runs down on screen.
        TileFlips(tile, b.x<a.x, b.y> a.y, flipX, flipY, angle);
        const TextureCache::Texture picture =
            _textures.GetByName(tile.sprite, clock, angle == 0.0 && flipX, angle == 0.0 && flipY);
        SDL_Texture* texture = picture.texture;
        if (!texture) {
            const Color fill = PlaceholderColor(layerName, cell);
            draw::SetDrawColor(_renderer, fill);
            SDL_RenderFillRect(_renderer, &rect);
            if (!layerName.starts_with("Floor")) {
                draw::SetDrawColor(_renderer, draw::Scaled(fill, 0.6f));
                SDL_RenderDrawRect(_renderer, &rect);
            }
            return;
        }
        const SDL_Rect source{picture.source.x, picture.source.y, picture.source.w, picture.source.h};
        draw::Tint(texture, tiles.color, picture.opaque);
        if (angle == 0.0) {
            SDL_RenderCopy(_renderer, texture, &source, &rect);
            return;
        }
        const int flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);
        SDL_RenderCopyEx(_renderer, texture, &source, &rect, angle, nullptr, static_cast<SDL_RendererFlip>(flip));
    });
}

void WorldPass::DrawParticles(const ParticleSystem& particles) {
    for (const ParticleSystem::Particle& p : particles.particles()) {
        const glm::vec2 at = ToPixels(p.position);
        // Sizes are held to 1 or 2 pixels, so a speck far below a pixel still shows: 0.01 units at
        // 72 pixels per unit draws as 1.
        const int side = std::clamp(draw::Snap(p.size * _pixelsPerUnit), 1, 2);
        const SDL_Rect rect{draw::Snap(at.x - 0.5f * static_cast<float>(side)),
                            draw::Snap(at.y - 0.5f * static_cast<float>(side)), side, side};
        if (!Visible(rect)) continue;
        draw::SetDrawColor(_renderer, p.color);
        SDL_RenderFillRect(_renderer, &rect);
    }
}

void WorldPass::DrawTrail(const TrailRenderer& trail) {
    const std::vector<TrailRenderer::Point>& points = trail.points();
    const int width = std::clamp(draw::Snap(trail.width * _pixelsPerUnit), 1, 3);
    // Replaces a time of zero or less, which would break the division by life below.
    const float life = trail.time > 0.0f ? trail.time : 1.0f;
    for (size_t i = 0; i < points.size(); ++i) {
        // Each segment fades with the age of its older end; the last one reaches the object.
        const glm::vec2 from = ToPixels(points[i].position);
        const glm::vec2 to = ToPixels(i + 1 < points.size() ? points[i + 1].position : trail.transform()->position());
        Color color = trail.color;
        // With time 2, a point aged 0.5 keeps three quarters of the alpha.
        color.a *= std::clamp(1.0f - points[i].age / life, 0.0f, 1.0f);
        if (color.a <= 0.0f) continue;
        draw::SetDrawColor(_renderer, color);
        // Thick lines are parallel one-pixel lines across the direction of travel.
        const bool steep = std::fabs(to.y - from.y) > std::fabs(to.x - from.x);
        for (int k = 0; k < width; ++k) {
            // Offsets are centred on the path: -1, 0 and 1 for width 3, -0.5 and 0.5 for width 2.
            // A steep line is shifted sideways, a flat one up and down.
            const float offset = static_cast<float>(k) - static_cast<float>(width - 1) * 0.5f;
            const glm::vec2 shift = steep ? glm::vec2(offset, 0.0f) : glm::vec2(0.0f, offset);
            SDL_RenderDrawLine(_renderer, draw::Snap(from.x + shift.x), draw::Snap(from.y + shift.y),
                               draw::Snap(to.x + shift.x), draw::Snap(to.y + shift.y));
        }
    }
}

void WorldPass::ApplyLight() {
    if (!_light) return;
    const Color tint = draw::Scaled(_light->color, _light->intensity);
    const uint8_t r = draw::Channel(tint.r), g = draw::Channel(tint.g), b = draw::Channel(tint.b);
    if (r == 255 && g == 255 && b == 255) return;
    // MOD multiplies each pixel by the colour: channel 128 roughly halves it, and since 255 is the
    // top the light can only darken. The mode stays set on the renderer, so whatever fills next
    // has to choose its own.
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_MOD);
    SDL_SetRenderDrawColor(_renderer, r, g, b, 255);
    SDL_RenderFillRect(_renderer, nullptr);
}

} // namespace eng
