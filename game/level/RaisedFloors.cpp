#include "game/level/RaisedFloors.h"

#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/data/FieldVisitor.h"
#include "engine/data/Resources.h"
#include "engine/data/Sprite.h"
#include "engine/tilemap/Tilemap.h"

namespace game {

namespace {

// Lowest first: the front face covers the ends of the side faces it meets.
constexpr RaisedFloors::Piece kDrawOrder[] = {RaisedFloors::Shadow, RaisedFloors::Back, RaisedFloors::SideEast,
                                              RaisedFloors::SideWest, RaisedFloors::Front};
constexpr const char* kPieceNames[] = {"Front", "Shadow", "SideEast", "SideWest", "Back"};
constexpr float kLowerShade = 0.78f;

// "sprite:tiles/forge/edge" with "side" → "sprite:tiles/forge/side"; none when the atlas has no
// such picture (an older theme simply goes without).
std::string Beside(const eng::Sprite& sprite, std::string_view name) {
    const std::string reference = sprite.Reference();
    const size_t slash = reference.rfind('/');
    if (slash == std::string::npos) return {};
    const std::string beside = reference.substr(0, slash + 1) + std::string(name);
    std::string error;
    const auto* found = static_cast<eng::Sprite*>(eng::Resources::Load(eng::Sprite::kKind, beside, error));
    return found && error.empty() && !found->missing() ? beside : std::string{};
}

} // namespace

std::array<RaisedFloors::Cells, RaisedFloors::kPieceCount> RaisedFloors::Place(const Cells& block, const Cells& below) {
    std::array<Cells, kPieceCount> pieces;
    // Open: lower than the block, over something of a floor below.
    const auto open = [&](int x, int y) { return !block.contains({x, y}) && below.contains({x, y}); };
    for (const auto& [x, y] : block) {
        if (open(x, y - 1)) {
            pieces[Front].insert({x, y - 1});
            if (open(x, y - 2)) pieces[Shadow].insert({x, y - 2});
        }
        if (open(x + 1, y)) pieces[SideEast].insert({x + 1, y});
        if (open(x - 1, y)) pieces[SideWest].insert({x - 1, y});
        if (open(x, y + 1)) pieces[Back].insert({x, y + 1});
    }
    return pieces;
}

void RaisedFloors::Reflect(eng::FieldVisitor& f) {
    f("floors", floors);
    f("walls", walls);
    f("lavaTiles", lavaTiles);
}

void RaisedFloors::Awake() {
    std::vector<eng::Tilemap*> layers;
    for (const auto* list : {&floors, &walls, &lavaTiles})
        for (const eng::Ref<eng::Tilemap>& layer : *list)
            if (layer) layer->gameObject()->GetComponentsInChildren<eng::Tilemap>(layers);
    for (eng::Tilemap* layer : layers) layer->sortingOrder = kTileOrder;

    Cells below;
    size_t shaded = 0; // floors below this one are darkened
    for (size_t f = 0; f < floors.size(); ++f) {
        const Cells cells = FloorCells(f);
        if (f > 0 && Build(f, cells, below)) shaded = f;
        below.insert(cells.begin(), cells.end());
    }
    std::vector<eng::Tilemap*> lower;
    for (size_t f = 0; f < shaded; ++f)
        for (const auto* list : {&floors, &walls})
            if (f < list->size() && (*list)[f]) (*list)[f]->gameObject()->GetComponentsInChildren<eng::Tilemap>(lower);
    for (eng::Tilemap* layer : lower) layer->color = eng::Color(kLowerShade, kLowerShade, kLowerShade);
}

RaisedFloors::Cells RaisedFloors::FloorCells(size_t f) const {
    Cells cells;
    const auto add = [&](const eng::Ref<eng::Tilemap>& layer) {
        if (!layer) return;
        std::vector<eng::Tilemap*> parts;
        layer->gameObject()->GetComponentsInChildren<eng::Tilemap>(parts);
        for (const eng::Tilemap* part : parts)
            part->ForEachTile([&](const glm::ivec3& c, const eng::Tile&) { cells.insert({c.x, c.y}); });
    };
    for (const auto* list : {&floors, &walls, &lavaTiles})
        if (f < list->size()) add((*list)[f]);
    return cells;
}

bool RaisedFloors::Build(size_t f, const Cells& block, const Cells& below) {
    const eng::Tilemap* floor = floors[f].Get();
    const eng::Sprite* edge = floor ? floor->edgeSprite.Get() : nullptr;
    if (!edge) return false;
    std::array<std::string, kPieceCount> sprites;
    sprites[Front] = edge->Reference();
    if (const eng::Sprite* shadow = floor->shadowSprite.Get()) sprites[Shadow] = shadow->Reference();
    sprites[SideEast] = sprites[SideWest] = Beside(*edge, "side");
    sprites[Back] = Beside(*edge, "back");

    const std::array<Cells, kPieceCount> pieces = Place(block, below);
    const std::string layerName = "Floor" + std::to_string(f - 1);
    eng::Transform* grid = floor->transform()->parent();
    int order = kTileOrder;
    bool built = false;
    for (const Piece piece : kDrawOrder) {
        ++order;
        if (sprites[piece].empty() || pieces[piece].empty()) continue;
        eng::GameObject* object = eng::GameObject::Create("Floor" + std::to_string(f) + kPieceNames[piece], grid);
        auto* tiles = object->AddComponent<eng::Tilemap>();
        tiles->sortingLayerName = layerName;
        tiles->sortingOrder = order;
        for (const auto& [x, y] : pieces[piece]) {
            eng::Tile tile{0, sprites[piece]};
            tile.flipX = piece == SideWest;
            tiles->SetTile({x, y, 0}, std::move(tile));
        }
        built = true;
    }
    return built;
}

} // namespace game
